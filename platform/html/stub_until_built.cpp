// Temporary: lets the platform link while html/ is being written.
#include "platform/html/html_document_factory.h"
namespace korrin::platform {
HRESULT CreateHtmlDocument(REFIID, void**) { return E_NOTIMPL; }
}
