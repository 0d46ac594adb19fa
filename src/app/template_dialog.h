// "Создать по шаблону…": the template gallery with a rendered preview of each
// template, and a field per placeholder of the chosen one. The values typed
// are remembered per template for the next time.
#pragma once

#include <QDialog>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "core/geometry/seal_size.h"
#include "core/io/parameters.h"
#include "core/io/templates.h"

class QComboBox;
class QFormLayout;
class QLineEdit;
class QListWidget;
class QLabel;

namespace orvex::app {

class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    TemplateDialog(QWidget* parent, const form::NumberLocale& locale);

    // The chosen template's file and the values typed for its placeholders.
    QString chosenPath() const;
    std::map<std::string, std::string> values() const;
    // The impression size chosen for the seal ("Размер оттиска").
    geometry::SealSize size() const { return size_; }
    // Selects a template by name; false when the gallery has none of it.
    Q_INVOKABLE bool choose(const QString& name);
    // Types a value into a placeholder's field; false when there is none.
    Q_INVOKABLE bool setValue(const QString& field, const QString& value);
    // Types the size as a user would ("42", "58x22").
    Q_INVOKABLE void setSizeText(const QString& text);

    void accept() override;

private:
    void showFields();

    form::NumberLocale locale_;
    std::vector<io::TemplateFile> templates_;
    // Each template's own outline: its shape and the size it is made at.
    struct Made {
        geometry::SealShape shape = geometry::SealShape::Other;
        geometry::SealSize size;
    };
    std::vector<Made> made_;
    QListWidget* gallery_;
    QFormLayout* fieldsLayout_;
    QLabel* hint_;
    QComboBox* sizeBox_;
    geometry::SealShape shape_ = geometry::SealShape::Round;
    geometry::SealSize size_;
    std::vector<std::pair<std::string, QLineEdit*>> fields_;
};

}  // namespace orvex::app
