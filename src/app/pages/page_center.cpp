#include "app/pages/page.h"

namespace orvex::app {

Page* makeCenterPage(AppState& state, Bindings& bindings) { return new Page(state, bindings); }

}  // namespace orvex::app
