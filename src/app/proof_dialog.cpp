/*
 * Collects the order number, client and shop name for a proof sheet. The shop field starts from
 * the value stored in the user settings, or from io::shopNameSetting() when none is stored.
 * fields() saves the typed shop back, then returns the trimmed texts with the current date.
 */
#include "app/proof_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSettings>
#include <QVBoxLayout>

#include "app/dialog_fit.h"

#include <ctime>

namespace orvex::app {

namespace {

// Returns a fresh QSettings on each call, opened under the same organisation and application names
// as the recent-files list.
QSettings settings() { return QSettings("Orvex", "orvex"); }
constexpr const char* kShopKey = "proof/shop";

QLineEdit* field(QWidget* parent, const char* name, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(320);
    return edit;
}

}  // namespace

ProofDialog::ProofDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("ProofDialog");
    setWindowTitle(io::kProofTitle);
    const QString shop = settings().value(kShopKey, QString::fromStdString(io::shopNameSetting())).toString();
    order_ = field(this, "ProofOrder", {});
    client_ = field(this, "ProofClient", {});
    shop_ = field(this, "ProofShop", shop);
    auto* form = new QFormLayout;
    form->addRow("Номер &заказа", order_);
    form->addRow("&Клиент", client_);
    form->addRow("&Мастерская", shop_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    keepOnScreen(this);
}

io::ProofFields ProofDialog::fields() const {
    // The shop is saved untrimmed, as typed, while the returned field is trimmed. It is written on
    // every call, even from this const method, because the settings live outside the object.
    settings().setValue(kShopKey, shop_->text());
    io::ProofFields f;
    f.shop = shop_->text().trimmed().toStdString();
    f.order = order_->text().trimmed().toStdString();
    f.client = client_->text().trimmed().toStdString();
    // The date comes from the clock when fields() is called, not when the dialog opened.
    f.date = io::proofDate(std::time(nullptr));
    return f;
}

}  // namespace orvex::app
