/*
 * Reads the shop's settings row into QuickPosSettings and decides which document kind a counter
 * window works in, from the kind asked for and the VAT flag.
 */
#include "QuickPosSettings.h"

#include "core/Database.h"

#include <QSqlQuery>

QuickPosSettings QuickPosSettings::load(Database &db)
{
    QuickPosSettings s;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT of_name, of_add1, of_add2, prefix1, prefix2, prefix3, prefix4, line1, line2, line3, line4, line5,"
        " view1, have_vat, type_vat, auto_mix, pos_pass, touch, app_path, com_port, langque, pos_chk_stk, lang_bill"
        " FROM tanisys ORDER BY of_id LIMIT 1"));
    // With no settings row the defaults stand: screen and bill language "0" and stock checking on.
    if (!q.next())
        return s;
    int c = 0;
    // Each call reads column c and then advances it, so the assignments below must follow the
    // SELECT's column order exactly; only of_name is trimmed.
    auto next = [&q, &c]() { return q.value(c++).toString(); };
    s.ofName = next().trimmed();
    s.ofAdd1 = next();
    s.ofAdd2 = next();
    for (QString &p : s.prefixes)
        p = next();
    for (QString &l : s.lines)
        l = next();
    s.view1 = next();
    s.haveVat = next();
    s.typeVat = next();
    s.autoMix = next();
    s.posPass = next();
    s.touch = next();
    s.appPath = next();
    s.comPort = next();
    s.langque = next();
    s.posChkStk = next();
    s.langBill = next();
    return s;
}

int QuickPosSettings::kindFor(int requested) const
{
    if (requested == 2)
        return 2;
    return haveVat == QLatin1String("1") ? 2 : 1;
}
