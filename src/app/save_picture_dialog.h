// The dialog of "Сохранить рисунок печати": every format of the core's
// picture table, and below the file list a small panel of its own for the
// stamp maker (mirror, negative, resolution). The panel changes the file
// only, never the seal bitmap.
#pragma once

#include <QFileDialog>

#include "core/io/maker_options.h"
#include "core/io/seal_save.h"

class QCheckBox;
class QSpinBox;

namespace orvex::app {

// What the user chose besides the file: kept by the window between saves.
using PictureSaveOptions = io::SealSaveOptions;

class SavePictureDialog : public QFileDialog {
    Q_OBJECT
public:
    // maxDpi: the most the seal can be redrawn at.
    SavePictureDialog(QWidget* parent, const PictureSaveOptions& options, int maxDpi);

    // The chosen file, given the extension of the chosen format when its own
    // names none of the table's.
    QString chosenFile() const;
    PictureSaveOptions options() const;

protected:
    void accept() override;

private:
    QCheckBox* mirror_;
    QCheckBox* negative_;
    QCheckBox* insideOnly_;
    QSpinBox* dpi_;
    QCheckBox* cutLine_;
};

}  // namespace orvex::app
