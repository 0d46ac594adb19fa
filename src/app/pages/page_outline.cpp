#include "app/pages/page.h"

namespace orvex::app {

Page* makeOutlinePage(AppState& state, Bindings& bindings) { return new Page(state, bindings); }

}  // namespace orvex::app
