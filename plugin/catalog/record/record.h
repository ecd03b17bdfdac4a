// The product record and its collector: what the element writers and the
// actions read of a product.
//
// - product_record.h: the host records of a product (table 49), an
//   additional field (227) and a stock card entry (51), read at the host's
//   offsets;
// - unit_record.h: a sale unit of a product (table 117);
// - product_data.h: CollectProductData, the names, description, photos,
//   prices, mass and flags gathered once per product;
// - expiry_date.h: the expiry date of a product in stock;
// - table_scan.h and host_table.h: scanning a host table, as every writer
//   of the catalogue does.
//
// The rest of the folder is their inside.
#pragma once

#include "catalog/record/expiry_date.h"
#include "catalog/record/host_table.h"
#include "catalog/record/product_data.h"
#include "catalog/record/product_record.h"
#include "catalog/record/table_scan.h"
#include "catalog/record/unit_record.h"
