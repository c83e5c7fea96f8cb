/*
 * Returns captions shared by the stock screens. Each function calls Lang::pick every time it is
 * called and caches nothing, so the result depends on the language at the moment of the call.
 */
#include "stock/ui/StockCaptions.h"

#include "core/Lang.h"

namespace StockCaptions {

QString productCode()
{
    return Lang::pick("รหัสสินค้า", "Product Id.", "ລະຫັດສິນຄ້າ");
}

QString productName()
{
    return Lang::pick("ชื่อสินค้า", "Product Name", "ຊື່ສິນຄ້າ");
}

QString quantity()
{
    return Lang::pick("จำนวน", "Qty", "ຈຳນວນ");
}

QString unit()
{
    return Lang::pick("หน่วยนับ", "Unit", "ຫົວໜ່ວຍ");
}

QString expiryDate()
{
    return Lang::pick("วันสิ้นอายุ", "Expire Date", "ວັນໝົດອາຍຸ");
}

QString detail2()
{
    return Lang::pick("รายละเอียด 2", "Descript", "ລາຍລະອຽດ 2");
}

QString openLots()
{
    // Only two texts are passed here, as in notFound below, so Lang::pick decides what the third
    // language shows.
    return Lang::pick("เปิด Lot-S/N", "Open Lot-S/N");
}

QString notFound()
{
    return Lang::pick(" ไม่พบรายการนี้ ..", " Not Found ..");
}

QString credit()
{
    return Lang::pick("การชำระเงิน", "Credit", "ການຊຳລະເງິນ");
}

QString branch()
{
    return Lang::pick("สนง. / สาขา", "Branch", "ສຳນັກງານ / ສາຂາ");
}

QString postCode()
{
    return Lang::pick("รหัสไปรษณีย์", "Post Code", "ລະຫັດໄປສະນີ");
}

QString code()
{
    return Lang::pick("รหัส", "Code", "ລະຫັດ");
}

QString name()
{
    return Lang::pick("ชื่อ", "Name", "ຊື່");
}

} // namespace StockCaptions
