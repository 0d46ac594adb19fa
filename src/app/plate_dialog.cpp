/*
 * Builds the engraving plate dialog and converts between its widgets and a PlateRequest. Sizes and
 * options start from io's default settings and style, and setRequest can then overwrite them with
 * an earlier request. Other seal files sit in a list whose items keep their path and copy count as
 * item data. A single copies spin box edits the current item and is reloaded whenever the current
 * row changes. request() reads everything back, with the files in list order.
 */
#include "app/plate_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialog_fit.h"

namespace orvex::app {

namespace {

// Item data roles: each list item stores its copy count and full path beside its displayed text.
constexpr int kCopiesRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;

// Millimetre field with one decimal. The value is set after the range, so a value outside it is
// clamped by QDoubleSpinBox.
QDoubleSpinBox* millimetres(QWidget* parent, const char* name, double lo, double hi, double value) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(lo, hi);
    box->setDecimals(1);
    box->setSuffix(" мм");
    box->setValue(value);
    box->setMaximumWidth(120);
    return box;
}

// Shows only the file name and its copies, such as "seal.rvx × 3"; the full path lives in the
// item's data and tooltip.
QString itemText(const QString& path, int copies) { return QFileInfo(path).fileName() + QString(" × %1").arg(copies); }

}  // namespace

PlateDialog::PlateDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("PlateDialog");
    setWindowTitle("Пластина для гравировки");
    // Default-constructed settings and style supply the starting values of the fields and check
    // boxes.
    const io::PlateSettings defaults;
    const io::PlateStyle style;

    auto* form = new QFormLayout;
    width_ = millimetres(this, "PlateWidth", 10, io::kMaxPlateMm, defaults.widthMm);
    height_ = millimetres(this, "PlateHeight", 10, io::kMaxPlateMm, defaults.heightMm);
    auto* size = new QHBoxLayout;
    size->addWidget(width_);
    size->addWidget(new QLabel("×", this));
    size->addWidget(height_);
    size->addStretch(1);
    form->addRow("Размер пластины", size);
    gap_ = millimetres(this, "PlateGap", 0, io::kMaxPlateGapMm, defaults.gapMm);
    form->addRow("Промежуток", gap_);
    // The margin uses the same upper limit as the gap.
    margin_ = millimetres(this, "PlateMargin", 0, io::kMaxPlateGapMm, defaults.marginMm);
    form->addRow("Поле", margin_);
    ownCopies_ = new QSpinBox(this);
    ownCopies_->setObjectName("PlateOwnCopies");
    // The window's own seal may have zero copies, while each file needs at least one (see
    // fileCopies_).
    ownCopies_->setRange(0, io::kMaxPlateCopies);
    ownCopies_->setValue(4);
    ownCopies_->setMaximumWidth(120);
    form->addRow("Копий этой печати", ownCopies_);

    files_ = new QListWidget(this);
    files_->setObjectName("PlateFiles");
    files_->setMinimumHeight(90);
    auto* add = new QPushButton("Добавить…", this);
    add->setObjectName("PlateAdd");
    auto* remove = new QPushButton("Убрать", this);
    remove->setObjectName("PlateRemove");
    fileCopies_ = new QSpinBox(this);
    fileCopies_->setObjectName("PlateFileCopies");
    fileCopies_->setRange(1, io::kMaxPlateCopies);
    // Disabled until a file is current; showCopies enables it.
    fileCopies_->setEnabled(false);
    auto* copiesLabel = new QLabel("Копий", this);
    copiesLabel->setBuddy(fileCopies_);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(add);
    fileButtons->addWidget(remove);
    fileButtons->addStretch(1);
    fileButtons->addWidget(copiesLabel);
    fileButtons->addWidget(fileCopies_);
    auto* others = new QVBoxLayout;
    others->addWidget(files_);
    others->addLayout(fileButtons);
    form->addRow("Другие печати", others);

    mirror_ = new QCheckBox("Зеркально", this);
    mirror_->setObjectName("PlateMirror");
    negative_ = new QCheckBox("Негатив", this);
    negative_->setObjectName("PlateNegative");
    negative_->setToolTip("Каждая печать инвертируется внутри контура; пластина между ними остаётся бумагой");
    cutLine_ = new QCheckBox("Линия реза", this);
    cutLine_->setObjectName("PlateCutLine");
    cutLine_->setChecked(style.cutLine);
    marks_ = new QCheckBox("Метки совмещения", this);
    marks_->setObjectName("PlateMarks");
    marks_->setChecked(defaults.marks);
    // Two by two, so the dialog stays narrow on a small screen.
    auto* checks = new QGridLayout;
    checks->addWidget(mirror_, 0, 0);
    checks->addWidget(negative_, 0, 1);
    checks->addWidget(cutLine_, 1, 0);
    checks->addWidget(marks_, 1, 1);
    form->addRow("", checks);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("Сохранить…");
    buttons->button(QDialogButtonBox::Cancel)->setText("Отмена");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scrolling(form, this), 1);
    layout->addWidget(buttons);
    keepOnScreen(this);

    connect(add, &QPushButton::clicked, this, [this] { chooseFiles(); });
    // Deletes the current item, which also removes it from the list. With no current item, this
    // deletes a null pointer and does nothing.
    connect(remove, &QPushButton::clicked, this, [this] { delete files_->currentItem(); });
    connect(files_, &QListWidget::currentRowChanged, this, [this] { showCopies(); });
    // Stores the spin value in the current item and rebuilds its text. When showCopies loads an
    // item's count, this writes the same count back.
    connect(fileCopies_, &QSpinBox::valueChanged, this, [this](int n) {
        if (QListWidgetItem* item = files_->currentItem()) {
            item->setData(kCopiesRole, n);
            item->setText(itemText(item->data(kPathRole).toString(), n));
        }
    });
}

void PlateDialog::chooseFiles() {
    // Cancelling returns an empty list, so nothing is added.
    const QStringList names = QFileDialog::getOpenFileNames(this, "Печати для пластины", QString(),
                                                            "Параметры и рисунки печати (*.rvx *.bmp)", nullptr,
                                                            QFileDialog::DontUseNativeDialog);
    for (const QString& name : names) addFile(name);
}

void PlateDialog::addFile(const QString& path) {
    // A new file starts with one copy.
    auto* item = new QListWidgetItem(itemText(path, 1), files_);
    item->setData(kPathRole, path);
    item->setData(kCopiesRole, 1);
    item->setToolTip(path);
    // Making the new item current moves fileCopies_ onto it, which is what lets setRequest set its
    // copies right after.
    files_->setCurrentItem(item);
}

void PlateDialog::showCopies() {
    QListWidgetItem* item = files_->currentItem();
    fileCopies_->setEnabled(item != nullptr);
    // The spin box is loaded with the current item's stored count; with no item it only becomes
    // disabled.
    if (item) fileCopies_->setValue(item->data(kCopiesRole).toInt());
}

void PlateDialog::setRequest(const PlateRequest& r) {
    width_->setValue(r.plate.widthMm);
    height_->setValue(r.plate.heightMm);
    gap_->setValue(r.plate.gapMm);
    margin_->setValue(r.plate.marginMm);
    marks_->setChecked(r.plate.marks);
    mirror_->setChecked(r.style.maker.mirror);
    negative_->setChecked(r.style.maker.negative);
    cutLine_->setChecked(r.style.cutLine);
    ownCopies_->setValue(r.ownCopies);
    // The list is cleared first, so calling setRequest again replaces the files instead of adding
    // to them.
    files_->clear();
    for (const PlateRequest::File& f : r.files) {
        addFile(f.path);
        // addFile has just made this file current, so the spin box's valueChanged handler stores
        // f.copies in its item. A count outside 1..kMaxPlateCopies is clamped by the spin box.
        fileCopies_->setValue(f.copies);
    }
}

PlateRequest PlateDialog::request() const {
    PlateRequest r;
    r.plate.widthMm = width_->value();
    r.plate.heightMm = height_->value();
    r.plate.gapMm = gap_->value();
    r.plate.marginMm = margin_->value();
    r.plate.marks = marks_->isChecked();
    r.style.maker.mirror = mirror_->isChecked();
    r.style.maker.negative = negative_->isChecked();
    r.style.cutLine = cutLine_->isChecked();
    r.ownCopies = ownCopies_->value();
    // Files are returned in the list's order, each with the count held in its item.
    for (int i = 0; i < files_->count(); ++i) {
        const QListWidgetItem* item = files_->item(i);
        r.files.push_back({item->data(kPathRole).toString(), item->data(kCopiesRole).toInt()});
    }
    return r;
}

}  // namespace orvex::app
