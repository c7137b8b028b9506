// Temporary: lets the platform link while xml/ is being written.
#include "platform/xml/xml_document_factory.h"
namespace korrin::platform {
HRESULT CreateXmlDocument(REFIID, void**) { return E_NOTIMPL; }
}
