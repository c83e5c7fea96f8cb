/*
 * Adds the setup, import, printing, shop-data, small-register, button-assignment, product-set and
 * product-search items to the menu table. It also installs the set-picker hook on
 * SalesDocumentWindow. That hook is installed when this function runs while the table is being
 * built, not when a menu item is chosen. SinkDocument adapts a SalesLineSink to the
 * SetPickerDocument interface that the picker dialog works with.
 */
#include "WindowRegistryParts.h"

#include "PrintSetupWindow.h"
#include "RestoreWindow.h"
#include "ScaleLabelWindow.h"
#include "SystemSetupWindow.h"
#include "core/Prompter.h"
#include "pos/ui/ProductSearchWindow.h"
#include "registers/ProductSetPicker.h"
#include "registers/ui/ButtonAssignWindow.h"
#include "registers/ui/ExchangeRateRegisterWindow.h"
#include "registers/ui/ProductSetRegisterWindow.h"
#include "registers/ui/RegisterImportWindow.h"
#include "registers/ui/SetPickerDialog.h"
#include "registers/ui/ShopDataWindow.h"
#include "registers/ui/UsageLabelRegisterWindow.h"
#include "sales/SalesLineSink.h"
#include "sales/ui/SalesDocumentWindow.h"

namespace WindowRegistryParts {

namespace {

// Produces a captureless factory for any window type W that can be built from a parent widget
// alone.
template <typename W>
WindowFactory factoryOf()
{
    return [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new W(parent); };
}

// The open sales document as the set picker sees it: its number and kind from the document's
// line sink, the customer from its stored header; the window re-reads its lines afterwards.
class SinkDocument : public SetPickerDocument
{
public:
    // Holds a reference to the sink, not a copy, so the object must not outlive the sink. Here it
    // lives only inside the hook, while the sink passed in is in use.
    explicit SinkDocument(SalesLineSink &sink)
        : m_sink(sink)
    { }
    // The number and the kind are forwarded to the sink on every call, so they reflect the
    // document as it is when the picker asks.
    QString documentNumber() const override { return m_sink.documentNumber(); }
    int documentKind() const override { return m_sink.documentKind(); }
    QString customerCode() const override { return QString(); }
    void reloadAfterSet() override { }

private:
    SalesLineSink &m_sink;
};

} // namespace

void addSetupWindows(Table &t)
{
    // "Add_Suit" of the sales document opens the set picker on the open document.
    SalesDocumentWindow::setSetPicker([](QWidget *parent, SalesLineSink &sink) {
        // Any std::exception thrown while building or running the picker is shown through
        // Prompter, using its what() text decoded as UTF-8, instead of leaving the hook.
        try {
            SinkDocument document(sink);
            SetPickerDialog picker(document, parent);
            // exec() is modal and blocks until the dialog closes, so the document and the picker,
            // both on the stack, stay valid for the whole dialog.
            picker.exec();
        } catch (const std::exception &e) {
            Prompter::instance().info(QString::fromUtf8(e.what()));
        }
    });

    t.insert(QStringLiteral("mmref_sys"), factoryOf<SystemSetupWindow>());
    // Builds one import factory per register kind. The kind is captured by value, so the three
    // items below each open their own kind.
    auto importOf = [](RegisterImportWindow::Kind kind) -> WindowFactory {
        return
            [kind](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new RegisterImportWindow(kind, parent); };
    };
    t.insert(QStringLiteral("mmref_product_import"), importOf(RegisterImportWindow::Kind::Product));
    t.insert(QStringLiteral("mmref_customer_import"), importOf(RegisterImportWindow::Kind::Customer));
    t.insert(QStringLiteral("mmref_supply_import"), importOf(RegisterImportWindow::Kind::Supplier));
    t.insert(QStringLiteral("mmrestore"), factoryOf<RestoreWindow>());
    t.insert(QStringLiteral("mmref_scale_label"), factoryOf<ScaleLabelWindow>());
    t.insert(QStringLiteral("mmref_print"), factoryOf<PrintSetupWindow>());
    t.insert(QStringLiteral("mmref_office"), factoryOf<ShopDataWindow>());
    t.insert(QStringLiteral("mmref_how"), factoryOf<UsageLabelRegisterWindow>());
    t.insert(QStringLiteral("mmref_exc_mon"), factoryOf<ExchangeRateRegisterWindow>());
    t.insert(QStringLiteral("mmref_short"), factoryOf<ButtonAssignWindow>());
    t.insert(QStringLiteral("mmproduct_group"), factoryOf<ProductSetRegisterWindow>());
    t.insert(QStringLiteral("mmsearch"), factoryOf<ProductSearchWindow>());
}

} // namespace WindowRegistryParts
