/*
 * Builds a non-native save dialog whose filters come from the core's picture format table, with a
 * panel of stamp-maker options added below the file list. The constructor fills the panel from the
 * options the window passes in, and options() reads them back after the dialog closes. accept()
 * sets the default suffix from the chosen filter before the base dialog checks for overwriting.
 * chosenFile() then puts a picture extension on the returned path.
 */
#include "app/save_picture_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/dialog_fit.h"
#include <QLabel>
#include <QSpinBox>

#include "app/bindings.h"
#include "core/io/picture_formats.h"

namespace orvex::app {

SavePictureDialog::SavePictureDialog(QWidget* parent, const PictureSaveOptions& options, int maxDpi)
    : QFileDialog(parent) {
    setObjectName("SavePictureDialog1");
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // Our own panel goes into the dialog's layout, which a system dialog lacks.
    setOption(QFileDialog::DontUseNativeDialog);
    QStringList filters;
    // The captions keep the table's order, and selectedNameFilter() later maps back to a format
    // through pictureFormatByFilter.
    for (const io::PictureFormat& f : io::pictureFormats()) filters << qstr(f.filterCaption);
    setNameFilters(filters);

    auto* box = new QGroupBox("Для изготовления штампа", this);
    box->setObjectName("GroupBoxMaker");
    // Two rows, so the dialog fits a small screen.
    auto* rows = new QVBoxLayout(box);
    auto* row = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    rows->addLayout(row);
    rows->addLayout(second);
    mirror_ = new QCheckBox("Зеркально", box);
    mirror_->setObjectName("CheckBoxMirror");
    mirror_->setToolTip("Штамп печатает зеркально");
    negative_ = new QCheckBox("Негатив", box);
    negative_->setObjectName("CheckBoxNegative");
    insideOnly_ = new QCheckBox("Только внутри контура", box);
    insideOnly_->setObjectName("CheckBoxInsideOnly");
    insideOnly_->setToolTip("Бумага вокруг печати остаётся бумагой");
    auto* dpiLabel = new QLabel("Разрешение, dpi", box);
    dpi_ = new QSpinBox(box);
    dpi_->setObjectName("SpinEditDpi");
    // Zero is the lowest value and shows the special text instead of a number. std::max keeps the
    // top at 1 or more, so the field can leave 0 even when maxDpi is 0 or negative.
    dpi_->setRange(0, std::max(1, maxDpi));
    dpi_->setSingleStep(100);
    dpi_->setSpecialValueText("как у рисунка");
    dpi_->setToolTip("Для растровых форматов: печать перерисовывается по контурам");
    dpiLabel->setBuddy(dpi_);
    row->addWidget(mirror_);
    row->addWidget(negative_);
    row->addWidget(insideOnly_);
    cutLine_ = new QCheckBox("Линия реза", box);
    cutLine_->setObjectName("CheckBoxCutLine");
    cutLine_->setToolTip("Для SVG, PDF, EPS и DXF: контур печати красной тонкой линией на слое CUT");
    row->addWidget(cutLine_);
    row->addStretch(1);
    second->addWidget(dpiLabel);
    second->addWidget(dpi_);
    second->addStretch(1);
    // The non-native dialog's layout is cast to a QGridLayout, and the box goes on a new bottom
    // row spanning every column; when the cast fails, the box is added to no layout.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(box, grid->rowCount(), 0, 1, -1);
    keepOnScreen(this);

    mirror_->setChecked(options.maker.mirror);
    negative_->setChecked(options.maker.negative);
    insideOnly_->setChecked(options.maker.keepOuterPaper);
    // The inside-only box starts enabled only with the negative on, and the connection below keeps
    // it in step with every later toggle.
    insideOnly_->setEnabled(options.maker.negative);
    dpi_->setValue(options.dpi);
    cutLine_->setChecked(options.cutLine);
    connect(negative_, &QCheckBox::toggled, insideOnly_, &QWidget::setEnabled);
}

void SavePictureDialog::accept() {
    // The chosen filter's extension goes on a bare name before the overwrite
    // question, so the question is asked about the file that will be written.
    const io::PictureFormat* f = io::pictureFormatByFilter(ustr(selectedNameFilter()));
    // This skips the first character of the table's extension. A filter that names no format
    // clears the suffix, so no extension is added to a bare name.
    setDefaultSuffix(f ? QString(f->extension + 1) : QString());
    QFileDialog::accept();
}

QString SavePictureDialog::chosenFile() const {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return {};
    const io::PictureFormat* chosen = io::pictureFormatByFilter(ustr(selectedNameFilter()));
    // The path goes through withPictureExtension with the selected format's kind, falling back to
    // Bmp16 when the selected filter names no format in the table.
    return qstr(io::withPictureExtension(ustr(files.front()), chosen ? chosen->kind : io::PictureKind::Bmp16));
}

PictureSaveOptions SavePictureDialog::options() const {
    PictureSaveOptions o;
    o.maker.mirror = mirror_->isChecked();
    o.maker.negative = negative_->isChecked();
    // keepOuterPaper is true only with negative on, even if the disabled inside-only box is still
    // checked, so that box's state survives negative being switched off and on.
    o.maker.keepOuterPaper = negative_->isChecked() && insideOnly_->isChecked();
    // 0 is the spin box's special value, the one shown as "как у рисунка".
    o.dpi = dpi_->value();
    o.cutLine = cutLine_->isChecked();
    return o;
}

}  // namespace orvex::app
