// A page of the main window's notebook: built on the shared state and the
// bindings, refreshed after every handler.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <functional>

#include "app/app_state.h"
#include "app/bindings.h"
#include "app/pages/page_kit.h"

namespace orvex::app {

class Page : public QWidget {
    Q_OBJECT
public:
    Page(AppState& state, Bindings& bindings, QWidget* parent = nullptr)
        : QWidget(parent), state_(state), bindings_(bindings) {}
    // Shows what the design and the control states hold now.
    virtual void refresh() {}

protected:
    // A field bound to the text control `id`, placed at (x, y) in `parent`.
    QLineEdit* boundField(QWidget* parent, form::TextId id, int x, int y, int width,
                          int height = kFieldHeight);
    // The arrows bound to the up-down `id`, their top-left corner at (x, y).
    UpDownButtons* boundArrows(QWidget* parent, form::NumberId id, int x, int y);
    // Asks for a colour, starting at `current`; a chosen one goes to `apply`
    // through the bindings (its errors shown, the pages refreshed after).
    void askColour(TColor current, const std::function<void(TColor)>& apply, const QString& title = QString());
    // Opens a picture file into a slot of the form. A PNG, JPEG or SVG first
    // asks the brightness with a preview of the one-colour result; a file that
    // cannot be read is reported and the slot keeps its picture. A picture
    // brought down to fit a design file says so on the status line.
    void openPicture(form::Form::PictureSlot slot, const QString& fileName);

    AppState& state_;
    Bindings& bindings_;
};

// The five pages, in notebook order.
Page* makeRingTextPage(AppState& state, Bindings& bindings);    // "Строки"
Page* makeRingParamsPage(AppState& state, Bindings& bindings);  // "Параметры строк"
Page* makeCenterPage(AppState& state, Bindings& bindings);      // "Центр"
Page* makeOutlinePage(AppState& state, Bindings& bindings);     // "Форма"
Page* makeSealPage(AppState& state, Bindings& bindings);        // "Создание и редактирование"

}  // namespace orvex::app
