/*
 * Lists the installed templates as icons. Each is rendered once at construction from a fresh
 * start-up document with the template's parameters loaded, and its outline's shape and size are
 * recorded in made_, which runs parallel to templates_ and the gallery rows. Changing the current
 * row rebuilds the placeholder fields and the size choices from the template and QSettings.
 * accept() parses the size when the box is enabled and, only if it parses, stores the size text
 * and field values under the template's name before closing. Callers then read chosenPath(),
 * values() and size().
 */
#include "app/template_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

#include "app/bindings.h"
#include "app/dialog_fit.h"
#include "app/bitmap_image.h"
#include "core/io/proof_sheet.h"
#include "core/model/placeholders.h"
#include "core/text/styled_text.h"
#include "core/render/renderer.h"

namespace orvex::app {

namespace {

constexpr int kPreviewSide = 150;

// Each call makes a new QSettings for the same organization and application, so all calls reach
// one store.
QSettings settings() { return QSettings("Orvex", "orvex"); }
// The size remembered under a name no placeholder can have (braces are not
// in names).
constexpr const char* kSizeSetting = "{size}";
// For example, template "Round" and field "Name" give "templates/Round/Name", and the size goes
// under "templates/Round/{size}".
QString settingKey(const std::string& templateName, const std::string& field) {
    return "templates/" + qstr(templateName) + "/" + qstr(field);
}

QIcon preview(const io::Document& doc) {
    model::TSealDesign design = doc.design;
    raster::Bitmap b(kPreviewSide, kPreviewSide, raster::PixelFormat::Rgb32);
    render::Renderer renderer(design);
    // A failed preview leaves a white square rather than whatever the bitmap held.
    if (!renderer.preview(b, 1)) b.fillWhite();
    return QIcon(QPixmap::fromImage(toImage(b)));
}

}  // namespace

TemplateDialog::TemplateDialog(QWidget* parent, const form::NumberLocale& locale)
    : QDialog(parent), locale_(locale), templates_(io::findTemplates()) {
    setObjectName("TemplateDialog");
    setWindowTitle("Создать по шаблону");
    gallery_ = new QListWidget(this);
    gallery_->setObjectName("TemplateGallery");
    gallery_->setViewMode(QListView::IconMode);
    gallery_->setIconSize(QSize(kPreviewSide, kPreviewSide));
    // Each grid cell adds 40 pixels to the icon side for the caption lines under it.
    gallery_->setGridSize(QSize(kPreviewSide + 40, kPreviewSide + 40));
    gallery_->setResizeMode(QListView::Adjust);
    gallery_->setMovement(QListView::Static);
    gallery_->setWordWrap(true);
    // One template at least; three by two when the screen has room.
    gallery_->setMinimumSize(kPreviewSide + 40 + 24, kPreviewSide + 40 + 8);
    for (const io::TemplateFile& t : templates_) {
        auto* item = new QListWidgetItem(qstr(t.name), gallery_);
        // A template that fails to load still pushes a default Made, so made_ stays aligned row
        // for row with templates_ and the gallery.
        Made made;
        try {
            // Each template is loaded over a new start-up document, so values from the previous
            // one do not carry over.
            io::Document doc = io::startupDocument(locale_, ".");
            io::loadParameters(t.path, doc, locale_);
            item->setIcon(preview(doc));
            made = {geometry::sealShape(doc.design.outline), geometry::sealSize(doc.design.outline)};
            item->setText(qstr(t.name + "\n" + io::sealSizeText(doc.design)));  // as the proof writes it
        } catch (const std::exception&) {
            item->setToolTip("Шаблон не читается");
        }
        made_.push_back(made);
    }

    sizeBox_ = new QComboBox(this);
    sizeBox_->setObjectName("TemplateSize");
    sizeBox_->setEditable(true);
    sizeBox_->setInsertPolicy(QComboBox::NoInsert);
    auto* sizeLabel = new QLabel("&Размер оттиска, мм", this);
    sizeLabel->setBuddy(sizeBox_);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(sizeBox_, 1);

    auto* fieldsBox = new QWidget(this);
    fieldsLayout_ = new QFormLayout(fieldsBox);
    hint_ = new QLabel(this);
    hint_->setWordWrap(true);
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel("Значения полей шаблона", this));
    side->addWidget(fieldsBox);
    side->addLayout(sizeRow);
    side->addWidget(hint_);
    side->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(gallery_, 3);
    body->addWidget(scrolling(side, this), 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("Создать");
    buttons->button(QDialogButtonBox::Cancel)->setText("Отмена");
    connect(buttons, &QDialogButtonBox::accepted, this, &TemplateDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    // This leaves room for three gallery columns plus the side panel across, and two rows plus the
    // buttons down.
    resize(3 * (kPreviewSide + 40) + 24 + 330, 2 * (kPreviewSide + 40) + 80);
    keepOnScreen(this);

    connect(gallery_, &QListWidget::currentRowChanged, this, [this] { showFields(); });
    // With templates, setting row 0 emits currentRowChanged, which fills the fields for the first
    // one. With none, no row is current, showFields never fills anything, and accept() returns at
    // once.
    if (templates_.empty())
        hint_->setText("Шаблонов не найдено: они ставятся вместе с программой в share/orvex/templates");
    else
        gallery_->setCurrentRow(0);
}

void TemplateDialog::showFields() {
    while (fieldsLayout_->rowCount() > 0) fieldsLayout_->removeRow(0);
    fields_.clear();
    const int row = gallery_->currentRow();
    // With no current row, the panel stays empty and the previous hint stays.
    if (row < 0 || row >= static_cast<int>(templates_.size())) return;
    const io::TemplateFile& t = templates_[static_cast<size_t>(row)];
    std::vector<std::string> names;
    try {
        // The template is read again here rather than kept from construction. A read failure shows
        // its message as the hint and leaves no fields, with the size box as it was.
        io::Document doc = io::startupDocument(locale_, ".");
        io::loadParameters(t.path, doc, locale_);
        names = model::placeholderNames(doc.design);
    } catch (const std::exception& e) {
        hint_->setText(qstr(e.what()));
        return;
    }
    const QSettings remembered = settings();
    for (const std::string& name : names) {
        // Each field starts with the value last accepted for this template and placeholder, or
        // empty.
        auto* edit = new QLineEdit(remembered.value(settingKey(t.name, name)).toString(), this);
        edit->setObjectName(qstr("Field:" + name));
        fieldsLayout_->addRow(qstr(name), edit);
        fields_.emplace_back(name, edit);
    }
    hint_->setText(names.empty() ? "У шаблона нет полей" : "Перевод строки в значении: \\n");
    // Tab goes from field to field and on to the size (the fields are made
    // after it, so they would come last).
    QWidget* before = gallery_;
    for (const auto& [name, edit] : fields_) {
        QWidget::setTabOrder(before, edit);
        before = edit;
    }
    QWidget::setTabOrder(before, sizeBox_);
    // Typing starts in the first field, unless the arrows are walking the gallery.
    if (!fields_.empty() && !gallery_->hasFocus()) fields_.front().second->setFocus();

    // The sizes of the common mounts for the template's shape, its own first.
    const Made& made = made_[static_cast<size_t>(row)];
    // shape_ and size_ take the template's own; accept() replaces size_ only with a parsed size.
    shape_ = made.shape;
    size_ = made.size;
    sizeBox_->clear();
    auto sizeItem = [&](geometry::SealSize size) { return qstr(geometry::sizeText(size, shape_, locale_.decimal)); };
    QStringList sizes;
    // The template's own size comes first when it has one. A mount size is added only when its
    // text is not already listed, so no entry appears twice.
    if (made.size.width > 0) sizes << sizeItem(made.size);
    for (const geometry::SealSize& size : geometry::mountSizes(shape_))
        if (!sizes.contains(sizeItem(size))) sizes << sizeItem(size);
    sizeBox_->addItems(sizes);
    const QString sizeTyped = remembered.value(settingKey(t.name, kSizeSetting)).toString();
    // A remembered typed size wins; without one, the first listed size is shown.
    sizeBox_->setEditText(sizeTyped.isEmpty() && !sizes.isEmpty() ? sizes.front() : sizeTyped);
    // Without a positive width the box is disabled, and accept() then keeps size_ as the
    // template's own.
    sizeBox_->setEnabled(made.size.width > 0);
}

bool TemplateDialog::choose(const QString& name) {
    for (size_t i = 0; i < templates_.size(); ++i)
        if (qstr(templates_[i].name) == name) {
            gallery_->setCurrentRow(static_cast<int>(i));
            return true;
        }
    return false;
}

bool TemplateDialog::setValue(const QString& field, const QString& value) {
    for (auto& [name, edit] : fields_)
        if (qstr(name) == field) {
            edit->setText(value);
            return true;
        }
    return false;
}

QString TemplateDialog::chosenPath() const {
    const int row = gallery_->currentRow();
    return row >= 0 && row < static_cast<int>(templates_.size()) ? qstr(templates_[static_cast<size_t>(row)].path)
                                                                 : QString();
}

std::map<std::string, std::string> TemplateDialog::values() const {
    std::map<std::string, std::string> out;
    for (const auto& [name, edit] : fields_) {
        // Keyed by placeholder name, the map comes back ordered by name rather than in field
        // order.
        out[name] = text::withParagraphBreaks(ustr(edit->text()));
    }
    return out;
}

void TemplateDialog::setSizeText(const QString& text) { sizeBox_->setEditText(text); }

void TemplateDialog::accept() {
    const int row = gallery_->currentRow();
    // With no chosen template, the dialog stays open.
    if (row < 0) return;
    if (sizeBox_->isEnabled()) {
        std::string why;
        // The trimmed text is parsed for the current template's shape, and why receives the reason
        // on failure.
        const std::optional<geometry::SealSize> size = geometry::parseSealSize(ustr(sizeBox_->currentText().trimmed()), shape_, &why);
        if (!size) {
            hint_->setText(qstr("Размер оттиска: " + why));
            sizeBox_->setFocus();
            // With a bad size, the dialog stays open with the reason shown and nothing remembered.
            return;
        }
        size_ = *size;
    }
    QSettings remembered = settings();
    // The raw text is remembered rather than the parsed size, so next time the box shows exactly
    // what was typed.
    remembered.setValue(settingKey(templates_[static_cast<size_t>(row)].name, kSizeSetting), sizeBox_->currentText());
    for (const auto& [name, edit] : fields_)
        remembered.setValue(settingKey(templates_[static_cast<size_t>(row)].name, name), edit->text());
    QDialog::accept();
}

}  // namespace orvex::app
