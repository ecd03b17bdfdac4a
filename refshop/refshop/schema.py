"""Tables of the shop's database.

Three kinds: what the shop is set to do (settings, fixed answers), what it
received (requests, files, FTP logins, order statuses), and what it holds (the
catalogue imported from the documents). Times are local ISO texts.
"""

SCHEMA = """
CREATE TABLE IF NOT EXISTS settings (
    name TEXT PRIMARY KEY,
    value TEXT
);
CREATE TABLE IF NOT EXISTS answers (
    path TEXT PRIMARY KEY,
    text TEXT,
    status INTEGER NOT NULL DEFAULT 200
);
CREATE TABLE IF NOT EXISTS requests (
    id INTEGER PRIMARY KEY,
    time TEXT NOT NULL,
    scheme TEXT NOT NULL,
    method TEXT NOT NULL,
    target TEXT NOT NULL,       -- path and query as received, the key masked
    path TEXT NOT NULL,         -- path with runs of slashes made one
    script TEXT,                -- the script path it was routed to, or NULL
    params TEXT NOT NULL,       -- JSON list of [name, value], in order, the key masked
    auth TEXT,                  -- key check result: ok, wrong, missing, ...
    status INTEGER NOT NULL,
    answer TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS files (
    id INTEGER PRIMARY KEY,
    time TEXT NOT NULL,
    directory TEXT NOT NULL,    -- FTP directory, absolute in the account
    name TEXT NOT NULL,
    size INTEGER NOT NULL,
    complete INTEGER NOT NULL,  -- 0 when the transfer broke off
    kind TEXT NOT NULL,         -- document, image or other
    check_result TEXT           -- documents: "ok" or why the document is refused
);
CREATE TABLE IF NOT EXISTS ftp_logins (
    id INTEGER PRIMARY KEY,
    time TEXT NOT NULL,
    user TEXT NOT NULL,
    ok INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS imports (
    id INTEGER PRIMARY KEY,
    time TEXT NOT NULL,
    script TEXT NOT NULL,
    document TEXT NOT NULL,
    summary TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS orders (
    id TEXT PRIMARY KEY,        -- the shop's order identifier
    added TEXT NOT NULL,
    content TEXT NOT NULL,      -- the order's part of the order file, as given
    delivered TEXT              -- when the order script handed it out; NULL: pending
);
CREATE TABLE IF NOT EXISTS order_statuses (
    id INTEGER PRIMARY KEY,
    time TEXT NOT NULL,
    order_id TEXT NOT NULL,
    status INTEGER NOT NULL,
    workstation INTEGER,
    remarks TEXT,               -- as text: UTF-8 bytes as UTF-8, others as the host's code page
    remarks_hex TEXT,           -- the bytes received, in hexadecimal
    customer INTEGER
);

CREATE TABLE IF NOT EXISTS groups (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS categories (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    parent INTEGER NOT NULL,
    level INTEGER NOT NULL,
    slug TEXT NOT NULL,
    position INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS size_features (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    abbreviation TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS size_values (
    id INTEGER PRIMARY KEY,
    feature INTEGER NOT NULL,
    name TEXT NOT NULL,
    abbreviation TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS substitutes (
    product TEXT NOT NULL,
    substitute TEXT NOT NULL,
    PRIMARY KEY (product, substitute)
);
CREATE TABLE IF NOT EXISTS customers (
    id TEXT PRIMARY KEY,
    shop_number INTEGER UNIQUE,  -- the shop's own number, answered to a push
    symbol TEXT, name TEXT, address TEXT, street TEXT, house TEXT,
    postal_code TEXT, city TEXT, tax_number TEXT, surname TEXT, email TEXT,
    phone TEXT, info3 TEXT, price_level INTEGER, term INTEGER, discount REAL,
    balance_limit REAL, quantity1 REAL, payer TEXT, payment TEXT,
    attributes TEXT NOT NULL     -- JSON of every attribute as sent
);
CREATE TABLE IF NOT EXISTS products (
    id TEXT PRIMARY KEY,
    shop_number INTEGER UNIQUE,  -- the shop's own number, answered to a push
    symbol TEXT, index_code TEXT, warehouse INTEGER, name TEXT,
    group_id INTEGER, category INTEGER, vat TEXT, stock REAL, photo TEXT,
    changed TEXT, mass REAL, producer TEXT, expiry TEXT, short_name TEXT,
    inactive INTEGER, description TEXT, unit TEXT, key TEXT, min_stock REAL,
    pack_quantity REAL,
    attributes TEXT NOT NULL     -- JSON of every attribute as sent
);
CREATE TABLE IF NOT EXISTS prices (
    product TEXT NOT NULL,
    level INTEGER NOT NULL,      -- 1 to 5
    net REAL,
    gross REAL,
    PRIMARY KEY (product, level)
);
CREATE TABLE IF NOT EXISTS units (
    product TEXT NOT NULL,       -- the id of the product the sale unit belongs to
    symbol TEXT NOT NULL,        -- the unit's own symbol
    original_symbol TEXT, multiplier REAL, stock REAL, unit TEXT, vat TEXT,
    attributes TEXT NOT NULL,    -- JSON of every attribute as sent
    PRIMARY KEY (product, symbol)
);
CREATE TABLE IF NOT EXISTS unit_prices (
    product TEXT NOT NULL,
    symbol TEXT NOT NULL,
    level INTEGER NOT NULL,      -- 1 to 5
    net REAL,
    gross REAL,
    PRIMARY KEY (product, symbol, level)
);
CREATE TABLE IF NOT EXISTS photos (
    product TEXT NOT NULL,
    position INTEGER NOT NULL,   -- 1 is the main photo
    file TEXT NOT NULL,
    PRIMARY KEY (product, position)
);
CREATE TABLE IF NOT EXISTS extra_fields (
    owner_kind TEXT NOT NULL,    -- product or customer
    owner TEXT NOT NULL,
    position INTEGER NOT NULL,
    field_id TEXT, data_type TEXT, label TEXT, value TEXT,
    PRIMARY KEY (owner_kind, owner, position)
);
CREATE TABLE IF NOT EXISTS promotions (
    id INTEGER PRIMARY KEY,
    product TEXT NOT NULL, symbol TEXT, date_from TEXT, date_to TEXT,
    net_before REAL, gross_before REAL, net_after REAL, gross_after REAL,
    price_number INTEGER
);
CREATE TABLE IF NOT EXISTS price_lists (
    number INTEGER PRIMARY KEY,  -- 1 to 10, from the file name "Cennik<n>.xml"
    received TEXT NOT NULL,      -- when the list last arrived and was accepted
    products INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS price_list_items (
    list INTEGER NOT NULL,
    position INTEGER NOT NULL,   -- document order, from 1
    product TEXT NOT NULL,
    symbol TEXT, index_code TEXT, warehouse INTEGER, name TEXT,
    price REAL, price2 REAL,     -- "cena" and "cena2", discounted
    discount REAL,               -- "rabat", in percent
    vat TEXT, stock REAL, group_id INTEGER, unit TEXT, category INTEGER,
    PRIMARY KEY (list, product)
);
CREATE TABLE IF NOT EXISTS individual_prices (
    id INTEGER PRIMARY KEY,
    customer TEXT NOT NULL, customer_symbol TEXT, product TEXT NOT NULL,
    warehouse INTEGER, product_symbol TEXT, net REAL, gross REAL, vat TEXT,
    date_from TEXT, date_to TEXT
);
"""

# Tables that a full catalogue replaces, children before parents.
CATALOGUE_TABLES = (
    "unit_prices", "units", "prices", "photos", "extra_fields", "promotions", "substitutes",
    "size_values", "size_features", "categories", "groups", "products",
    "customers",
)
