// Undo and redo of design edits. Every change of the design (a field, a burst
// of typing in one field or editor, an outline placement, a picture, a file
// read into the window) becomes one step holding the document before and
// after it. What only changes the view (which ring line or picture the panels
// show, the preview and zoom buttons) is no step. Undo puts the document back
// exactly; whether it then differs from its file is the unsaved test's to say.
#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <vector>

#include "app/unsaved_guard.h"
#include "core/io/parameters.h"

namespace orvex::app {

// Which file the window holds and what it last matched: a save in place
// writes there, and the caption and the unsaved test follow it.
struct FileState {
    QString file;  // empty: a design with no file yet
    UnsavedGuard unsaved;
};

class DesignHistory {
public:
    // The document as it stands is where the history starts.
    explicit DesignHistory(io::Document& document);

    // After handlers have run: a step when the document changed since the
    // last one. `name` says what changed ("Толщина обвода"); a change of the
    // same name right after the last one joins it (typing in one field).
    // `whole` marks a step that replaces the whole design (open, new): it
    // joins nothing.
    // True when a step was made (or grew).
    bool commit(const QString& name, bool whole = false);
    // The last step also changed which file the window holds (an open, a new
    // design): undo hands back `before`, redo `after`, so a save in place
    // after an undone open never writes over the file that was opened.
    void fileChanged(const FileState& before, const FileState& after);
    // The file of the position undo or redo just moved to, when the step
    // moved over changed it.
    const std::optional<FileState>& movedFile() const { return movedFile_; }
    // Forget every step (the document stays).
    void clear();

    bool canUndo() const { return at_ > 0; }
    bool canRedo() const { return at_ < steps_.size(); }
    QString undoName() const { return canUndo() ? steps_[at_ - 1].name : QString(); }
    QString redoName() const { return canRedo() ? steps_[at_].name : QString(); }
    // Put the document back to before / after the step; false when none.
    bool undo();
    bool redo();
    // Whether the document changed since the last step (what commit tests).
    bool changed() const;
    const io::Document& committed() const { return committed_; }

    static constexpr size_t kMaxSteps = 200;

private:
    struct Step {
        io::Document before, after;
        QString name;
        bool whole = false;
        std::chrono::steady_clock::time_point at;
        std::optional<FileState> fileBefore, fileAfter;
    };
    void settle();  // the document as it stands is the last step's end

    io::Document& document_;
    io::Document committed_;
    std::vector<uint8_t> committedBytes_;
    std::vector<Step> steps_;
    size_t at_ = 0;  // steps before this one are done
    std::optional<FileState> movedFile_;
};

}  // namespace orvex::app
