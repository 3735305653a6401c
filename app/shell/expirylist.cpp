#include "app/shell/expirylist.h"

#include "app/shell/kelbdm.h"
#include "platform/core/clock.h"

#include <algorithm>

namespace kelb {

QString expiryListStatement() {
    // An expiry month "yyyy-mm" is due when it is no later than the due date's month, which compares as
    // text; a value of any other form cannot be read as a month and is listed as well.
    // Three ranges of the partial index of batches that hold stock: months due by then, and the values
    // that cannot be read as a month (sorted after the due month, or missing). Only the first range
    // reads batch rows for every index entry; the second tests the index's own values.
    const QString select =
        QStringLiteral("select b.[商品编号],b.[商品名称],g.[单位],g.[规格型号],b.[产品批号],b.[有效期至],"
                       "g.[生产厂商],b.[进货日期],b.[库存数量],b.[仓库名称] "
                       "from [批号库存] b indexed by [ix_批号库存_有效期至_库存数量_instock] "
                       "left join [商品信息] g on g.[商品编号]=b.[商品编号] where b.[库存数量]<>0 and ");
    return QStringLiteral(
               "insert into [药品过期查询] ([商品编号],[商品名称],[单位],[规格型号],[产品批号],[有效期至],"
               "[生产厂商],[进货日期],[库存数量],[所在仓库]) ") +
           select + QStringLiteral("b.[有效期至]<=:due union all ") + select +
           QStringLiteral("b.[有效期至]>:due and not (b.[有效期至] glob '[0-9][0-9][0-9][0-9]-[01][0-9]' "
                          "and substr(b.[有效期至],6,2) between '01' and '12') union all ") +
           select + QStringLiteral("b.[有效期至] is null");
}

int BuildExpiryList(int days) {
    TkelbDMForm& dm = kelbDM();
    dm.ADODS_ypgqcx.close();
    const QDate today = clock::today();
    const QDate due = std::max(today, today.addDays(days));
    int listed = 0;
    dm.mainADOC.transaction([&] {
        dm.mainADOC.exec(QStringLiteral("delete from [药品过期查询]"));
        listed = dm.mainADOC.exec(expiryListStatement(), {{"due", due.toString(QStringLiteral("yyyy-MM"))}});
    });
    // The pass read batch pages that nothing else needs soon; they should not stay in the page cache.
    dm.mainADOC.releaseCache();
    return listed;
}

} // namespace kelb
