// The element writers of the catalogue: every form in which a product
// reaches the shop.
//
// - product_element.h: the full "produkt" of "data.xml" with its additional
//   photos and fields;
// - warehouse_export.h: whole warehouses written directly, merged by symbol
//   into the collected list (its catalogue and update forms), and the
//   simplified elements of "towary.xml";
// - update_element.h: the lighter "produkt" of "upd.xml", for products and
//   sale units;
// - price_list_element.h: the "produkt" of a discounted price list and its
//   discount rule;
// - product_push_element.h: the push form of "product.xml";
// - product_selection.h: which products of a warehouse scan reach the shop;
// - run_lists.h: the image list and described set an action lends the writers.
//
// The rest of the folder is their inside.
#pragma once

#include "catalog/elements/price_list_element.h"
#include "catalog/elements/product_element.h"
#include "catalog/elements/product_push_element.h"
#include "catalog/elements/product_selection.h"
#include "catalog/elements/run_lists.h"
#include "catalog/elements/update_element.h"
#include "catalog/elements/warehouse_export.h"
