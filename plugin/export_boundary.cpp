#include "plugin/export_boundary.h"

namespace korrin::plugin {

void ShowEscapedFailure(const char* text) {
  try {
    AfxMessageBox(text, MB_ICONERROR);
  } catch (...) {
    // Not even the message could be shown; the export still returns.
  }
}

}  // namespace korrin::plugin
