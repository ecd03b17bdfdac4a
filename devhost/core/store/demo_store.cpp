// The demo shop "Kawa i Herbata": its store files as an integrator would
// write them by hand.
#include "devhost/core/store/demo_store.h"

#include <filesystem>
#include <system_error>

#include "devhost/core/installation.h"
#include "devhost/core/store/store.h"
#include "devhost/core/whole_file.h"

namespace devhost::store {
namespace fs = std::filesystem;

namespace {

// The numbers have gaps on purpose of the data: 2 and 4 do not exist, so a warehouse's number is
// not its position in the list. Products, additional fields, units and sales items refer to these
// numbers.
constexpr const char* kWarehouses = R"(# Magazyny sklepu. Magazyn 5 jest założony, ale jeszcze pusty.
[warehouse]
number = 0
name = Magazyn główny Warszawa

[warehouse]
number = 1
name = Sklep firmowy Kraków

[warehouse]
number = 3
name = Hurtownia Gdańsk

[warehouse]
number = 5
name = Magazyn sezonowy
)";

// Products name their group by number, and each of the five groups has at least one product. The
// jump from 4 to 40 and the "&" in a name exercise code that counts on a run of numbers or on
// plain text.
constexpr const char* kGroups = R"(# Grupy towarowe (numery 1 do 450 trafiają do sklepu).
[group]
number = 1
name = Kawa

[group]
number = 2
name = Herbata

[group]
number = 3
name = Akcesoria

[group]
number = 4
name = Słodycze

[group]
number = 40
name = Wyprzedaż & outlet
)";

// A section's number identifies the dictionary and its keys are what the records store. The
// payment values 1 to 4 of the customers all have a key in 151, the VAT rates of the products
// theirs in 83, and the conversion units "kg" and "g" theirs in 123. A new value in a record needs
// its key here to have a text.
constexpr const char* kDictionaries = R"(# Słowniki: klucz = tekst.
[dictionary 83 Stawki VAT]
23 = 23
8 = 8
5 = 5
0 = 0
-1 = zw

[dictionary 123 Jednostki przeliczeniowe]
kg = kilogram
g = gram
litr = litr

[dictionary 151 Formy płatności]
1 = gotówka
2 = przelew 14 dni
3 = karta płatnicza
4 = za pobraniem

[dictionary 117 Jednostki sprzedaży]
1 = zgrzewka
2 = karton
)";

// Products refer to a category by id, not by code. Two categories have no id, "2.1" and "3.1.1",
// so no product here can name them; 0 in a product means no category. Each parent stands before
// its children.
constexpr const char* kCategories = R"(# Drzewo kategorii: kod z pięciu części, rodzic ma tę część wyzerowaną.
# Kategoria bez id dostaje numer od 4000 w chwili eksportu.
[category]
name = Kawa
code = 1
id = 10

[category]
name = Kawa ziarnista
code = 1.1
id = 11

[category]
name = Kawa mielona
code = 1.2
id = 12

[category]
name = Herbata
code = 2
id = 20

[category]
name = Herbata zielona
code = 2.1

[category]
name = Akcesoria
code = 3
id = 30

[category]
name = Młynki
code = 3.1
id = 31

[category]
name = Młynki ręczne
code = 3.1.1

[category]
name = Prezenty
code = 4
id = 40
)";

// A product is identified by warehouse and number together. The symbol does not identify it:
// KAW-001 is both 0/1 and 1/42, and KAW-002 both 0/2 and 3/1. Gross prices are typed in and not
// calculated, so a changed net price needs its gross price changed too: 18.50 at 5 percent is
// 19.425, written as 19.43. The stocks include zero, a negative one (-2) and fractions (3.5 and
// 15.250), and some names hold quotes, "&" and angle brackets. Product 5 points to product 6 as
// its tandem.
constexpr const char* kProducts = R"(# Towary. Ceny netto i brutto poziomów 1 do 10 (net_price.N, gross_price.N),
# stany w jednostkach, daty ISO, flagi nazwami: inactive web rounding_block
# whole_only promotion.

[product]
warehouse = 0
number = 1
symbol = KAW-001
index_code = 5901234560011
name = Kawa ziarnista Arabica Brazylia 1 kg
short_name = Arabica Brazylia 1 kg
description = Ziarno 100% arabika, palone średnio, nuty czekolady i orzechów.
unit = szt
stock = 25
min_stock = 5
pack_quantity = 6
vat_rate = 23
purchase_net = 48.00
purchase_gross = 59.04
net_price.1 = 69.00
net_price.2 = 65.00
net_price.3 = 62.00
net_price.4 = 59.00
net_price.5 = 55.00
gross_price.1 = 84.87
gross_price.2 = 79.95
gross_price.3 = 76.26
gross_price.4 = 72.57
gross_price.5 = 67.65
producer = Palarnia Mazowsze
group = 1
category = 11
pkwiu = 10.83.11.0
sales_value = 250
key = KAWA1KG
conv_unit = kg
conv_factor = 1
change_date = 2024-03-05
change_hour = 9
change_minsec = 307
color = 2

[product]
warehouse = 0
number = 2
symbol = KAW-002
index_code = 5901234560028
name = Kawa mielona Espresso 250 g
short_name = Espresso mielona 250 g
description = Mieszanka do ekspresu kolbowego, mocno palona.
unit = szt
stock = 40
vat_rate = 23
net_price.1 = 21.00
net_price.2 = 20.00
gross_price.1 = 25.83
gross_price.2 = 24.60
producer = Palarnia Mazowsze
group = 1
category = 12
conv_unit = kg
conv_factor = 0.25
flags = promotion
change_date = 2024-02-20

[product]
warehouse = 0
number = 3
symbol = HER-001
name = Herbata zielona Sencha 100 g
description = Japońska herbata zielona, zbiór wiosenny.
unit = szt
stock = 0
vat_rate = 5
net_price.1 = 18.50
gross_price.1 = 19.43
producer = Herbaciarnia Orient
group = 2
category = 0
conv_unit = g
conv_factor = 100
change_date = 2024-01-15

[product]
warehouse = 0
number = 4
symbol = HER-002
name = Herbata czarna Assam liściasta
description = Sprzedawana na wagę, pakowana w torebki strunowe.
unit = kg
stock = 3.5
min_stock = 1
vat_rate = 5
net_price.1 = 120.00
gross_price.1 = 126.00
producer = agt Herbaty Świata
group = 2
category = 20
flags = rounding_block
change_date = 2023-11-30

[product]
warehouse = 0
number = 5
symbol = AKC-001
name = Młynek ręczny do kawy "Żuraw"
description = Żarna ceramiczne, regulacja stopnia mielenia, korpus z drewna bukowego.
unit = szt
stock = 5
vat_rate = 23
net_price.1 = 149.00
gross_price.1 = 183.27
producer = Drewniane Cuda
group = 3
category = 31
flags = whole_only
tandem_warehouse = 0
tandem_number = 6
change_date = 2024-03-01

[product]
warehouse = 0
number = 6
symbol = AKC-002
name = Kubek ceramiczny 300 ml & podstawka <zestaw>
description = Ręcznie malowany, można myć w zmywarce.
unit = szt
stock = 12
vat_rate = 23
net_price.1 = 32.00
gross_price.1 = 39.36
producer = Ceramika Bolesławiec
group = 3
category = 30
change_date = 2024-03-02

[product]
warehouse = 0
number = 7
symbol = AKC-003
name = Zaparzacz do herbaty (wycofany)
description = Nie sprzedajemy w sklepie internetowym.
unit = szt
stock = 2
vat_rate = 23
net_price.1 = 15.00
gross_price.1 = 18.45
group = 3
category = 30
flags = web inactive

[product]
warehouse = 0
number = 8
symbol = SLO-001
name = Czekolada gorzka 70% kakao
description = Tabliczka 100 g.
unit = szt
stock = -2
vat_rate = 5
net_price.1 = 9.50
gross_price.1 = 9.98
group = 4
category = 40
change_date = 2024-03-04

[product]
warehouse = 0
number = 9
symbol = SLO-002
name = Pierniki toruńskie w polewie
description = Opakowanie 300 g, wypiekane tradycyjną metodą.
unit = opak.
stock = 0
min_stock = 5
vat_rate = 8
net_price.1 = 14.00
gross_price.1 = 15.12
producer = Piekarnia Toruń
group = 4
category = 40

[product]
warehouse = 0
number = 10
symbol = ZES.12
name = Zestaw prezentowy: kawa i kubek
description = Kawa Arabica 250 g i kubek w ozdobnym pudełku.
unit = kpl
stock = 4
vat_rate = 23
net_price.1 = 79.00
gross_price.1 = 97.17
group = 40
category = 0
change_date = 2024-03-03

# An emptied record: the host keeps its place, number 0 marks it empty.
[product]
warehouse = 0
number = 0
symbol = USUNIETY
name = Towar usunięty

[product]
warehouse = 1
number = 42
symbol = KAW-001
name = Kawa ziarnista Arabica Brazylia 1 kg
description = Ziarno 100% arabika, palone średnio, nuty czekolady i orzechów.
unit = szt
stock = 3
vat_rate = 23
net_price.1 = 69.00
gross_price.1 = 84.87
producer = Palarnia Mazowsze
group = 1
category = 11
conv_unit = kg
conv_factor = 1
change_date = 2024-03-05

[product]
warehouse = 1
number = 43
symbol = KAW-003
name = Kawa Kolumbia Supremo 500 g
description = Kawa jednorodna z regionu Huila.
unit = szt
stock = 8
vat_rate = 23
net_price.1 = 44.00
gross_price.1 = 54.12
producer = Palarnia Mazowsze
group = 1
category = 11
conv_unit = kg
conv_factor = 0.5

[product]
warehouse = 1
number = 44
symbol = HER-003
name = Yerba mate Elaborada 500 g
unit = szt
stock = 0
vat_rate = 5
net_price.1 = 27.00
gross_price.1 = 28.35
group = 2
category = 20

[product]
warehouse = 3
number = 1
symbol = KAW-002
name = Kawa mielona Espresso 250 g
description = Mieszanka do ekspresu kolbowego, mocno palona.
unit = szt
stock = 120
vat_rate = 23
net_price.1 = 19.00
gross_price.1 = 23.37
group = 1
category = 12
conv_unit = kg
conv_factor = 0.25

[product]
warehouse = 3
number = 2
symbol = HER-010
name = Herbata owocowa malina z żurawiną
unit = kg
stock = 15.250
vat_rate = 5
net_price.1 = 64.00
gross_price.1 = 67.20
group = 2
category = 20
)";

// A product's field needs both its number and its warehouse; a customer's needs only the number.
// Photo fields are typed "grafika" or "plik". Product 6 has its photos out of order, as foto1,
// foto3 and "foto 2" with a space, and two of them share one picture. The picture of product 43 is
// not among the photos CreateDemoStore writes, which gives a field whose file does not exist. The
// other picture names must match that list.
constexpr const char* kExtraFields = R"(# Pola dodatkowe towarów (owner_table = product, owner_sub = magazyn)
# i kontrahentów (owner_table = customer). Ścieżki zdjęć są względne:
# względem folderu instalacji.
[field]
owner_number = 1
owner_sub = 0
name = foto
label = Zdjęcie
data_type = grafika
value = obrazki/kawa-arabica.jpg

[field]
owner_number = 1
owner_sub = 0
name = opis
label = Opis do sklepu
data_type = tekstowy
value = Aromatyczna kawa ziarnista z Brazylii. Idealna do ekspresu przelewowego i kawiarki.

[field]
owner_number = 2
owner_sub = 0
name = Cena hurtowa
label = Cena hurtowa
data_type = kwota
value = 17.35

[field]
owner_number = 2
owner_sub = 0
name = Przydatność
label = Termin przydatności
data_type = termin
value = 12 mies.

[field]
owner_number = 3
owner_sub = 0
name = Data dostawy
label = Najbliższa dostawa
data_type = data
value = 2024-04-15

[field]
owner_number = 4
owner_sub = 0
name = Pochodzenie
label = Kraj pochodzenia
data_type = tekstowy
value = Indie, stan Asam

[field]
owner_number = 5
owner_sub = 0
name = foto
label = Zdjęcie
data_type = plik
value = obrazki/mlynek.jpg

[field]
owner_number = 6
owner_sub = 0
name = foto1
label = Zdjęcie 1
data_type = grafika
value = obrazki/kubek.jpg

[field]
owner_number = 6
owner_sub = 0
name = foto3
label = Zdjęcie 3
data_type = grafika
value = obrazki/kubek-2.jpg

[field]
owner_number = 6
owner_sub = 0
name = foto 2
label = Drugie zdjęcie
data_type = grafika
value = obrazki/kubek-2.jpg

[field]
owner_number = 8
owner_sub = 0
name = Bio
label = Produkt ekologiczny
data_type = flaga
value = tak

[field]
owner_number = 9
owner_sub = 0
name = Waga
label = Waga netto
data_type = ilość
value = 0.3

[field]
owner_number = 43
owner_sub = 1
name = foto
label = Zdjęcie
data_type = grafika
value = obrazki/brak-pliku.jpg

[field]
owner_table = customer
owner_number = 1001
name = Opiekun
label = Opiekun klienta
data_type = tekstowy
value = Anna Nowak

[field]
owner_table = customer
owner_number = 1003
name = Rabat hurtowy
label = Rabat hurtowy
data_type = liczba całkowita
value = 12
)";

// The number after the dot ties a value's name to its abbreviation. The numbers may have gaps: the
// second feature goes from 1 straight to 5, so a reader cannot stop at the first number that is
// missing.
constexpr const char* kSizeChart = R"(# Rozmiarówka: pierwszy znak skrótu cechy jest jej numerem.
[feature]
name = Rozmiar
abbreviation = R
value_name.0 = Mały
value_short.0 = S
value_name.1 = Średni
value_short.1 = M
value_name.2 = Duży
value_short.2 = L
value_name.3 = Bardzo duży
value_short.3 = XL

[feature]
name = Pojemność
abbreviation = P
value_name.0 = 250 ml
value_short.0 = 250
value_name.1 = 300 ml
value_short.1 = 300
value_name.5 = 500 ml
value_short.5 = 500
)";

// Each entry has one direction, from the product to the one that replaces it. Entries can form a
// chain: 1/42 leads to 0/1, and 0/1 leads on to 1/43. All the products named here exist in
// kProducts, and a product that is out of stock, 0/3, leads to one that is in stock, 0/4.
constexpr const char* kSubstitutes = R"(# Zamienniki: towar (magazyn, numer) i towar, który go zastępuje.
[substitute]
warehouse = 0
number = 1
substitute_warehouse = 1
substitute_number = 43

[substitute]
warehouse = 0
number = 3
substitute_warehouse = 0
substitute_number = 4

[substitute]
warehouse = 1
number = 42
substitute_warehouse = 0
substitute_number = 1
)";

// Three cases of validity: a period that runs to the end of 2030, one that ended with 2023, and
// one without dates. For products 2 and 9 the prices before the promotion repeat their first price
// in kProducts, so a change there belongs here as well. Gross prices are rounded to the grosz:
// 17.50 at 23 percent is 21.525, written as 21.53.
constexpr const char* kPromotions = R"(# Ceny promocyjne; bez dat: bez ograniczenia.
[promotion]
warehouse = 0
number = 2
symbol = KAW-002
name = Kawa mielona Espresso 250 g
price_number = 1
net_before = 21.00
gross_before = 25.83
net_after = 17.50
gross_after = 21.53
first_day = 2024-01-01
last_day = 2030-12-31

[promotion]
warehouse = 0
number = 9
symbol = SLO-002
name = Pierniki toruńskie w polewie
price_number = 1
net_before = 14.00
gross_before = 15.12
net_after = 11.00
gross_after = 11.88
first_day = 2023-12-01
last_day = 2023-12-31

[promotion]
warehouse = 0
number = 4
symbol = HER-002
name = Herbata czarna Assam liściasta
price_number = 2
net_before = 120.00
gross_before = 126.00
net_after = 99.00
gross_after = 103.95
)";

// Documents, individual prices and additional fields refer to customers by number. Number 70000 is
// above 65535 and so does not fit into 16 bits; the third sales document uses it, which carries
// the large number through the order processing too. The addresses differ in layout on purpose of
// variety: postal code first, street first, parts divided by a run of spaces, and a city alone.
// Several customers have no tax number, phone or term, so those keys cannot be taken for granted.
constexpr const char* kCustomers = R"(# Kontrahenci: kind = buyer (indeks 198), supplier (indeks 6) albo both.
# Adres to jedna linia; kwoty w złotych, upust w procentach.
[customer]
number = 1001
kind = buyer
symbol = KLI-001
name = Kawiarnia Pod Arkadami Sp. z o.o.
address = 00-950 Warszawa ul. Długa 12a/3
nip = 525-000-11-22
payment = 2
term = 14
surname = Kowalski
discount = 5
price_level = 2
balance_limit = 1500
phone = +48 22 555 01 23
email = biuro@podarkadami.pl
info3 = Dostawy we wtorki i piątki
quantity1 = 2.6
payer = 1001

[customer]
number = 1002
kind = buyer
symbol = KLI-002
name = Jan Wiśniewski
address = ul. Floriańska 15/2, 31-019 Kraków
payment = 4
surname = Wiśniewski
phone = 601 234 567
email = jan.wisniewski@example.pl

[customer]
number = 1003
kind = both
symbol = HUR-001
name = Hurtownia Smaków S.A.
address = 80-001 Gdańsk            Długi Targ 5
nip = 583-100-20-30
payment = 2
term = 30
surname = Zielińska
discount = 12.5
price_level = 3
balance_limit = 20000
phone = 58 300 40 50
email = zamowienia@hurtowniasmakow.pl

[customer]
number = 1004
kind = supplier
symbol = DOS-001
name = Palarnia Mazowsze sp.j.
address = ul. Grunwaldzka 101
nip = 123-456-32-18
payment = 2
term = 21
email = handel@palarniamazowsze.pl

[customer]
number = 1005
kind = buyer
symbol = KLI-003
name = Zofia Lewandowska
address = 62-030 Luboń, os. Sobieskiego 7/12
payment = 3
email = zofia.lewandowska@example.pl

[customer]
number = 1006
kind = buyer
symbol = KLI-004
name = Sklep "Pod Lipami"
address = Warszawa
payment = 1

[customer]
number = 70000
kind = buyer
symbol = KLI-070
name = Restauracja Stary Młyn
address = ul. Młyńska 4, 43-300 Bielsko-Biała
payment = 2
term = 7
discount = 3
phone = 33 812 00 00
)";

// Each entry names its customer and product both by number and by symbol, so a renamed symbol has
// to be changed here too. The first price, 62.00, is below the 65.00 that price level 2 of that
// customer would give for the product. The second entry has no dates, while the other two have a
// first and a last day.
constexpr const char* kIndividualPrices = R"(# Ceny indywidualne kontrahentów.
[price]
customer_number = 1001
customer_symbol = KLI-001
product_warehouse = 0
product_number = 1
product_symbol = KAW-001
net_price = 62.00
gross_price = 76.26
vat_rate = 23
first_day = 2024-01-01
last_day = 2030-12-31

[price]
customer_number = 1003
customer_symbol = HUR-001
product_warehouse = 3
product_number = 1
product_symbol = KAW-002
net_price = 17.00
gross_price = 20.91
vat_rate = 23

[price]
customer_number = 1002
customer_symbol = KLI-002
product_warehouse = 0
product_number = 4
product_symbol = HER-002
net_price = 110.00
gross_price = 115.50
vat_rate = 5
first_day = 2024-03-01
last_day = 2024-12-31
)";

// The entries show the ways a pack can be priced: without a price, with a net price, and with a
// gross price. A given price need not be the multiple of the single one: ten of product 3 would
// cost 185.00 net, but the pack costs 175.00, and six of product 1 would cost 509.22 gross, but
// the pack costs 499.00.
constexpr const char* kUnits = R"(# Jednostki sprzedaży: zgrzewki i kartony towarów magazynu 0; jednostka
# towaru magazynu 3 nie trafia do sklepu.
[unit]
symbol = KAW-002-Z6
multiplier = 6
product_warehouse = 0
product_number = 2

[unit]
symbol = HER-001-K10
multiplier = 10
net_price = 175.00
product_warehouse = 0
product_number = 3

[unit]
symbol = KAW-001-K6
multiplier = 6
gross_price = 499.00
product_warehouse = 0
product_number = 1

[unit]
symbol = KAW-002-H
multiplier = 12
product_warehouse = 3
product_number = 1
)";

// Sales documents: three orders that came from the shop (with the shop's
// order identifiers) and one typed in the host (without).
constexpr const char* kSalesDocuments = R"(# Dokumenty sprzedaży: nagłówki (tabela 44).
# order_id: identyfikator zamówienia w sklepie; status_pending = 1: status do wysłania.
[document]
number = 1
document = ZK 1/2024
date = 2024-03-04
order_id = 1024
customer_number = 1002
remarks = "Płatność: przelew"
ready_flag = 1

[document]
number = 2
document = ZK 2/2024
date = 2024-03-05
order_id = 1025
customer_number = 1005
remarks = Proszę o szybką wysyłkę & fakturę
status_pending = 1
ready_flag = 1

[document]
number = 3
document = ZK 3/2024
date = 2024-03-05
order_id = 1026
customer_number = 70000
remarks = P-1026 dostawa kurierem
status_pending = 1
entry_flags = 1

[document]
number = 4
document = FV 12/2024
date = 2024-03-06
customer_number = 1001
recipient_name = Kawiarnia Pod Arkadami
remarks = Sprzedaż w sklepie stacjonarnym
)";

// Items join their document by its number, and their order matters: the first item's product is
// the one that the document editor's processing loads. In document 3 that is product 99, which
// kProducts does not have. Document 2 takes its items from two warehouses, and the last item of
// document 4 is a service with neither a warehouse nor a product number.
constexpr const char* kSalesItems = R"(# Pozycje dokumentów sprzedaży (tabela 45): document = numer dokumentu.
[item]
document = 1
warehouse = 0
product_number = 1
symbol = KAW-001
name = Kawa ziarnista Arabica Brazylia 1 kg
quantity = 2

[item]
document = 1
warehouse = 0
product_number = 4
symbol = HER-002
name = Herbata czarna Assam liściasta
quantity = 1

[item]
document = 2
warehouse = 0
product_number = 6
symbol = AKC-002
name = Kubek ceramiczny 300 ml & podstawka <zestaw>
quantity = 4

[item]
document = 2
warehouse = 1
product_number = 43
symbol = KAW-003
name = Kawa Kolumbia Supremo 500 g
quantity = 1

[item]
document = 3
warehouse = 0
product_number = 99
symbol = HER-099
name = Herbata wycofana z magazynu
quantity = 1

[item]
document = 3
warehouse = 0
product_number = 3
symbol = HER-001
name = Herbata zielona Sencha 100 g
quantity = 3

[item]
document = 4
warehouse = 0
product_number = 2
symbol = KAW-002
name = Kawa mielona Espresso 250 g
quantity = 10

[item]
document = 4
name = Transport
quantity = 1
)";

// Stock cards: the newest entry last.
constexpr const char* kCardKaw001 = R"(# Karta magazynowa: magazyn 0, towar 1 (KAW-001)
[entry]
date = 2024-01-10
document = PZ 1/2024
quantity = 20
expiry = 2025-03-31

[entry]
date = 2024-02-01
document = INW 1/2024
adjustment = -1
counts = 0

[entry]
date = 2024-02-15
document = PZ 7/2024
quantity = 10
expiry = 2025-09-30
)";

// The smallest card: one receipt, without an expiry date or an adjustment. The 5 here is what came
// in; the stock of 3.5 stands in kProducts, and neither is worked out from the other.
constexpr const char* kCardHer002 = R"(# Karta magazynowa: magazyn 0, towar 4 (HER-002)
[entry]
date = 2023-11-30
document = PZ 88/2023
quantity = 5
)";

// Written to a file named after the product's symbol. It is a separate text from the product's own
// `description` key, so a reader can tell by the wording which of the two was used.
constexpr const char* kDescriptionKaw001 =
    "Kawa ziarnista Arabica z Brazylii.\n"
    "Palona średnio, z nutami czekolady i orzechów laskowych.\n";
// Written twice, as "ZES.txt" and "ZES.12.txt", so the text is found for the symbol ZES.12 both by
// the part before the dot and by the whole symbol.
constexpr const char* kDescriptionZes =
    "Zestaw prezentowy w ozdobnym pudełku.\n"
    "Zawiera kawę Arabica 250 g oraz ręcznie malowany kubek.\n";
constexpr const char* kDescriptionHer002 = "Herbata czarna z Asamu, liście całe, mocny napar.\n";

// The two folders must stay the same as the ones CreateDemoStore writes to, and the first also as
// the one in the values of the photo fields. This text has CRLF line ends, unlike the store files.
constexpr const char* kImageIni =
    "[Sciezki]\r\n"
    "KatalogObrazkow=obrazki/\r\n"
    "KatalogOpisow=opisy/\r\n";

// A small stand-in for a photo: the start and end markers of a JPEG file.
const std::string kPhoto("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9", 22);

}  // namespace

// Writes the whole demo installation below `root`: the store files, two stock cards, the
// descriptions, the picture settings and the photos. It deletes nothing beforehand, so other files
// already in these folders stay. It stops at the first file that cannot be written and leaves the
// earlier ones in place.
bool CreateDemoStore(const std::string& root, std::string* error) {
  fs::path base(root);
  fs::path store = base / kStoreDirectoryName;
  // The stock cards have a directory of their own inside the store, while descriptions, photos and
  // the local settings lie beside the store, directly under `root`.
  fs::path cards = store / kCardDirectoryName;
  // Pairs each path with its text, so a new demo file needs only a line here. The digits in the
  // names of the cards are the product's number padded to seven places: 4 gives "0000004".
  const std::pair<fs::path, std::string> files[] = {
      {store / "warehouses.txt", kWarehouses},
      {store / "groups.txt", kGroups},
      {store / "dictionaries.txt", kDictionaries},
      {store / "categories.txt", kCategories},
      {store / "products.txt", kProducts},
      {store / "extra_fields.txt", kExtraFields},
      {store / "size_chart.txt", kSizeChart},
      {store / "substitutes.txt", kSubstitutes},
      {store / "promotions.txt", kPromotions},
      {store / "customers.txt", kCustomers},
      {store / "individual_prices.txt", kIndividualPrices},
      {store / "units.txt", kUnits},
      {store / "sales_documents.txt", kSalesDocuments},
      {store / "sales_items.txt", kSalesItems},
      {cards / "MMM0000001.KAR", kCardKaw001},
      {cards / "MMM0000004.KAR", kCardHer002},
      {base / "opisy" / "KAW-001.txt", kDescriptionKaw001},
      {base / "opisy" / "ZES.txt", kDescriptionZes},
      {base / "opisy" / "ZES.12.txt", kDescriptionZes},
      {base / "opisy" / "HER-002.txt", kDescriptionHer002},
      {base / kLocalDirectoryName / "sklepObr.ini", kImageIni},
  };
  for (const auto& [path, text] : files) {
    std::error_code code;
    // The files lie in several directories, so the parent is made for each; for one that exists
    // this does nothing. The error code is not looked at, because a directory that could not be
    // made lets the write below fail, and that ends the function.
    fs::create_directories(path.parent_path(), code);
    if (!WriteWholeFile(path, text, error)) return false;
  }
  // Photos: from additional fields, and by symbol for the profiles that look
  // for "<symbol>.jpg", "<first part>_N.jpg" or "<first part>.N.jpg".
  const char* photos[] = {"kawa-arabica.jpg", "mlynek.jpg", "kubek.jpg", "kubek-2.jpg", "KAW-001.jpg",
                          "AKC-002.jpg",      "ZES_1.jpg",  "ZES_2.jpg", "ZES.1.jpg"};
  std::error_code code;
  // The photos are not in the table above, so their folder has to be made separately before the
  // loop.
  fs::create_directories(base / "obrazki", code);
  for (const char* photo : photos) {
    // All nine photos get the same 22 bytes. kPhoto is a string built with an explicit length, as
    // its text contains zero bytes and would otherwise end at the first of them.
    if (!WriteWholeFile(base / "obrazki" / photo, kPhoto, error)) return false;
  }
  // Reached only when all 21 files of the table and the nine photos were written.
  return true;
}

}  // namespace devhost::store
