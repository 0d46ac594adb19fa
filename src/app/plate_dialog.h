// "Пластина для гравировки": the plate's size, the gap and margin, how many
// copies of the window's seal (its design drawn afresh while no seal
// bitmap is made), other seals from files (designs or seal
// bitmaps) with their copies, and the maker's options. The window traces and
// writes the plate; this dialog only gathers the request.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "core/io/plate.h"

class QCheckBox;
class QDoubleSpinBox;
class QListWidget;
class QSpinBox;

namespace orvex::app {

struct PlateRequest {
    io::PlateSettings plate;
    io::PlateStyle style;
    int ownCopies = 4;  // of the window's seal
    struct File {
        QString path;
        int copies = 1;
    };
    std::vector<File> files;
};

class PlateDialog : public QDialog {
    Q_OBJECT
public:
    explicit PlateDialog(QWidget* parent);
    PlateRequest request() const;
    // The dialog as it was left the last time: sizes, seals, copies, options.
    void setRequest(const PlateRequest& request);
    // A design or seal bitmap to place too, with one copy.
    Q_INVOKABLE void addFile(const QString& path);

private:
    void chooseFiles();
    void showCopies();

    QDoubleSpinBox *width_, *height_, *gap_, *margin_;
    QSpinBox* ownCopies_;
    QListWidget* files_;
    QSpinBox* fileCopies_;
    QCheckBox *mirror_, *negative_, *cutLine_, *marks_;
};

}  // namespace orvex::app
