// A page of the main window's notebook: built on the shared state and the
// bindings, refreshed after every handler.
#pragma once

#include <QWidget>

#include "app/app_state.h"
#include "app/bindings.h"

namespace orvex::app {

class Page : public QWidget {
    Q_OBJECT
public:
    Page(AppState& state, Bindings& bindings, QWidget* parent = nullptr)
        : QWidget(parent), state_(state), bindings_(bindings) {}
    // Shows what the design and the control states hold now.
    virtual void refresh() {}

protected:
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
