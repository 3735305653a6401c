/*
 * Pairs each dataset of the stocktaking windows with its SQL; those with a named parameter such as
 * :ckmc or :pddh need it bound before they open.
 */
#include "inventory/stocktakingdata.h"

namespace kelb::inventory {

// Batches with negative stock are offered for counting too. The range of ADOQ_lspdcx includes both
// ends, and its 盘点 test admits lines only once CorrectStock has set the flag.
StocktakingData::StocktakingData(db::Connection& conn)
    : ADOQ_pdsysp(conn, "ADOQ_pdsysp",
                  "select [商品编号],[商品名称],[产品批号],[有效期至],[库存数量] as [库存数] from [批号库存] "
                  "where [仓库名称]=:ckmc and [库存数量]<>0 order by [商品编号],[产品批号]"),
      ADODS_tmppdsp(conn, "ADODS_tmppdsp", "select * from [临时盘点商品] order by [商品编号],[产品批号]"),
      ADODS_pdd(conn, "ADODS_pdd", "select * from [盘点单] order by [盘点单号] desc"),
      ADOQ_pdspxx(
          conn, "ADOQ_pdspxx",
          "select [商品编号],[商品名称],[单位],[规格型号],[产品批号],[有效期至],[库存数量],[盘点数量] "
          "from [盘点商品] where [盘点单号]=:pddh order by [商品编号],[产品批号]"),
      ADOQ_lspdspxx(conn, "ADOQ_lspdspxx",
                    "select * from [临时盘点商品] where [商品编号]=:spbh and [产品批号]=:cpph"),
      ADODS_wpsp(conn, "ADODS_wpsp", "select * from [未盘商品] order by [商品编号],[产品批号]"),
      ADOQ_lspdcx(conn, "ADOQ_lspdcx",
                  "select * from [盘点商品] where [盘点时间]>=:time1 and [盘点时间]<=:time2 and [盘点]<>0 "
                  "order by [盘点单号],[商品编号],[产品批号]") {}

} // namespace kelb::inventory
