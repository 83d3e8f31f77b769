#include "appframe/widget_creators.h"

FXVWidgetCreators& fxvWidgetCreators() {
  static FXVWidgetCreators creators;
  return creators;
}
