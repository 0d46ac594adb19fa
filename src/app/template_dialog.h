// "Создать по шаблону…": the template gallery with a rendered preview of each
// template, and a field per placeholder of the chosen one. The values typed
// are remembered per template for the next time.
#pragma once

#include <QDialog>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "core/io/parameters.h"
#include "core/io/templates.h"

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
    // Selects a template by name; false when the gallery has none of it.
    Q_INVOKABLE bool choose(const QString& name);
    // Types a value into a placeholder's field; false when there is none.
    Q_INVOKABLE bool setValue(const QString& field, const QString& value);

    void accept() override;

private:
    void showFields();

    form::NumberLocale locale_;
    std::vector<io::TemplateFile> templates_;
    QListWidget* gallery_;
    QFormLayout* fieldsLayout_;
    QLabel* hint_;
    std::vector<std::pair<std::string, QLineEdit*>> fields_;
};

}  // namespace orvex::app
