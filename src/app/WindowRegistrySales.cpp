#include "WindowRegistryParts.h"

#include "core/AppContext.h"
#include "sales/ui/CreditNoteWindow.h"
#include "sales/ui/SalesDocumentWindow.h"

namespace WindowRegistryParts {

void addSalesWindows(Table &t)
{
    // The menu stores the kind in AppContext::documentMode (1 flat-rate tax, 2 VAT) and keeps
    // the window to one at a time before it asks for "sale_document".
    t.insert(QStringLiteral("sale_document"),
             [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new SalesDocumentWindow(parent); });
    t.insert(QStringLiteral("mmsale_include"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
        AppContext::instance().documentMode = 1;
        return new SalesDocumentWindow(parent, 1);
    });
    t.insert(QStringLiteral("mmsale_tax"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
        AppContext::instance().documentMode = 2;
        return new SalesDocumentWindow(parent, 2);
    });
    t.insert(QStringLiteral("mmcredit_note"),
             [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new CreditNoteWindow(parent); });
}

} // namespace WindowRegistryParts
