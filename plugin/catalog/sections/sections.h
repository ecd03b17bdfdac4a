// The dictionary sections of the catalogue and the customers: each writer
// puts one section's elements into an open document.
//
// - groups_writer.h, category_writer.h: product groups and the category tree;
// - size_chart_writer.h, substitutes_writer.h: the size chart and the
//   product substitutes;
// - promotions_writer.h: the promotional prices running today;
// - customer_writer.h: the "kontrahent" element and the customer section,
//   customer_record.h: the customer record it reads;
// - individual_prices_writer.h: the customers' individual prices.
//
// The rest of the folder is their inside.
#pragma once

#include "catalog/sections/category_writer.h"
#include "catalog/sections/customer_record.h"
#include "catalog/sections/customer_writer.h"
#include "catalog/sections/groups_writer.h"
#include "catalog/sections/individual_prices_writer.h"
#include "catalog/sections/promotions_writer.h"
#include "catalog/sections/size_chart_writer.h"
#include "catalog/sections/substitutes_writer.h"
