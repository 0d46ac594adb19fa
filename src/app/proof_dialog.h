// "Макет для согласования": the order's number, the client and the shop's
// name (remembered between runs; at first the ORVEX_SHOP_NAME setting) for
// the proof the client signs. The window draws and writes the proof; this
// dialog only gathers its fields.
#pragma once

#include <QDialog>

#include "core/io/proof_sheet.h"

class QLineEdit;

namespace orvex::app {

class ProofDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProofDialog(QWidget* parent);
    // The fields typed, with today's date; the shop is remembered.
    io::ProofFields fields() const;

private:
    QLineEdit *order_, *client_, *shop_;
};

}  // namespace orvex::app
