#pragma once

#include <QString>

// Captions the stock-in window and its parts share, in the screen language.
namespace StockCaptions {

QString productCode(); // รหัสสินค้า / Product Id.
QString productName(); // ชื่อสินค้า / Product Name
QString quantity(); // จำนวน / Qty
QString unit(); // หน่วยนับ / Unit
QString expiryDate(); // วันสิ้นอายุ / Expire Date
QString detail2(); // รายละเอียด 2 / Descript
QString openLots(); // เปิด Lot-S/N
QString notFound(); // ไม่พบรายการนี้
QString credit(); // การชำระเงิน / Credit
QString branch(); // สนง. / สาขา / Branch
QString postCode(); // รหัสไปรษณีย์ / Post Code
QString code(); // รหัส / Code
QString name(); // ชื่อ / Name

} // namespace StockCaptions
