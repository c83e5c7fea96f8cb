/*
 * Maps each of the thirty user rights to the menu items, by objectName, that it governs, and lists
 * the items disabled at start and at logout. itemsEnabledBy holds the map.
 * itemsDisabledWhenRefused reuses it with one exception. startDisabledItems is a separate literal
 * list, not derived from the map.
 */
#include "Rights.h"

namespace MenuRights {

namespace {
QStringList split(const char *names)
{
    // Names are separated by spaces. SkipEmptyParts drops the empty entries that doubled or
    // trailing spaces would leave.
    return QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

QStringList itemsEnabledBy(int right)
{
    // Numbers outside 1–30 also reach the default case and govern no item.
    switch (right) {
    case 1:
        return split("mmCheck_Head");
    case 2:
        return split("mmchoose_database mmlan");
    case 3:
        return split("mmexport mmt_product_count mmt_buy_sale mmr_product_import mmr_product_ref");
    case 4:
        return split("mmcut");
    case 6:
        return split("mminstock mmstock_take");
    case 7:
        return split("mmcash mmcashdrawer");
    case 8:
        return split("mmoutstock");
    case 10:
        return split("mmcredit_note");
    case 11:
        return split("mmorder");
    case 12:
        return split("mmquotation");
    case 13:
        return split("mmpbill");
    case 14:
        return split("mmrbill");
    case 15:
        return split("mmpos mmpos_quick mmpos_sql");
    case 16:
        return split("mmref_product mmref_how mmproduct_group mmref_product_import");
    case 17:
        return split("mmref_customer mmref_customer_import");
    case 18:
        return split("mmref_supply mmref_supply_import");
    case 19:
        return split("mmref_sale");
    case 20:
        return split("mmref_scale mmref_scale_mix");
    case 21:
        return split("mmref_short");
    case 22:
        return split("mmref_print");
    case 23:
        return split("mmref_office");
    case 24:
        return split("mmref_sys mmref_scale_label mmref_exc_mon mmrestore");
    case 25:
        return split("mmrep_product");
    case 26:
        return split("mmrep_buy mmrep_sale mmrep_in_stock_sn mmrep_out_stock_sn");
    case 27:
        return split("mmrep_cust mmrep_supply mmrep_sale_person");
    case 28:
        return split("mmrep_in_out mmrep_profit");
    case 29:
        return split("mmrep_stockcard mmrep_ana_name mmrep_ana_cust mmrep_ana_group_supply mmrep_ana_group");
    case 30:
        return split("mmprint_barcode mmprint_cheque");
    default:
        return {}; // AC5 and AC9 govern no menu item
    }
}

QStringList itemsDisabledWhenRefused(int right)
{
    // Refusing right 15 disables only mmpos, so mmpos_quick and mmpos_sql keep whatever state they
    // had.
    if (right == 15)
        return split("mmpos");
    return itemsEnabledBy(right);
}

QStringList startDisabledItems()
{
    // The list differs from the union of itemsEnabledBy. It holds mmrep_ana_in and mmrep_ana_out,
    // which no right enables. It leaves out mmpos, mmlan and every item of right 3 except
    // mmexport.
    return split(
        "mmCheck_Head mmchoose_database mmcut mminstock mmstock_take mmoutstock mmpos_quick mmpos_sql "
        "mmcashdrawer mmcredit_note mmorder mmquotation mmpbill mmrbill mmcash mmref_product "
        "mmref_how mmproduct_group mmref_product_import mmref_customer mmref_supply mmref_sale mmref_scale "
        "mmref_customer_import mmref_supply_import "
        "mmref_scale_mix mmref_short mmref_exc_mon mmref_print mmref_office mmref_sys mmref_scale_label mmrestore "
        "mmrep_product mmrep_buy mmrep_sale mmrep_cust mmrep_supply mmrep_sale_person "
        "mmrep_in_out mmrep_profit mmrep_stockcard mmrep_ana_in mmrep_ana_out mmrep_ana_name "
        "mmrep_ana_cust mmrep_ana_group_supply mmrep_ana_group mmprint_barcode mmprint_cheque "
        "mmexport");
}

} // namespace MenuRights
