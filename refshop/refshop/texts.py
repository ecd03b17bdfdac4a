"""Every text the shop's scripts answer with, in one place.

The answers reach the operator of the host, so they are Polish. Placeholders are
str.format fields.
"""

# Authentication.
KEY_WRONG = "Nieprawidłowy klucz autoryzacji"
KEY_MISSING = "Brak klucza autoryzacji"
KEY_REQUIRED = "Sklep wymaga klucza autoryzacji (noAuthKey=1 nie jest dozwolone)"
KEY_NOT_USED = "Sklep nie używa klucza autoryzacji; wyślij noAuthKey=1"
KEY_REPEATED = "Parametr authKey podany więcej niż raz"

# The connection check.
CHECKED = "Połączenie ze skryptem {script} sprawne"

# Routing.
UNKNOWN_SCRIPT = "Nieznany skrypt: {path}"
BAD_METHOD = "Nieobsługiwana metoda {method}"
INTERNAL = "Błąd wewnętrzny sklepu: {error}"

# Uploaded documents.
DOC_MISSING = "Brak pliku {name} w katalogu {directory}"
DOC_EMPTY = "Plik {name} jest pusty"
DOC_BOM = "Plik {name} zaczyna się znacznikiem BOM; oczekiwano UTF-8 bez BOM"
DOC_NOT_UTF8 = "Plik {name} nie jest poprawnym tekstem UTF-8 (wiersz {line}, kolumna {column})"
DOC_ENCODING = "Plik {name} deklaruje kodowanie {encoding}; oczekiwano utf-8"
DOC_MALFORMED = "Błędny XML w pliku {name}: {reason} (wiersz {line}, kolumna {column})"
DOC_INVALID = "Plik {name} niezgodny ze schematem: {reason} (wiersz {line}, kolumna {column})"
DOC_ROOT = "Plik {name}: element główny {found}, oczekiwano {expected}"

# Content of a document, found while importing it.
CONTENT_ERROR = "Plik {name}, wiersz {line}: {reason}"
UNKNOWN_SECTION = "nieznana sekcja {tag}"
SECTION_ORDER = "sekcja {tag} w złym miejscu lub powtórzona"
SECTION_MISSING = "brak sekcji {tag}"
UNKNOWN_ELEMENT = "nieoczekiwany element {tag} w {parent}"
ATTR_MISSING = "element {tag} bez atrybutu {attr}"
ATTR_NUMBER = "atrybut {attr}=\"{value}\" elementu {tag} nie jest liczbą"
ATTR_ID = "atrybut {attr}=\"{value}\" elementu {tag} nie jest identyfikatorem"
DUPLICATE_ID = "element {tag} o id {id} powtórzony"
ATTR_DATE = "atrybut {attr}=\"{value}\" elementu {tag} nie jest datą RRRR-MM-DD"
NO_PRODUCT = "Plik {name} nie zawiera produktu"
NO_CUSTOMER = "Plik {name} nie zawiera kontrahenta"
TOO_MANY = "Plik {name} zawiera więcej niż jeden element {tag}"

# Order status change.
PARAM_MISSING = "Brak parametru {param}"
PARAM_NUMBER = "Parametr {param}=\"{value}\" nie jest liczbą"

# Summaries of successful imports.
IMPORTED = "Zaimportowano: {parts}"
UPDATED = "Zaktualizowano: {parts}"
STATUS_SAVED = "Zapisano status {status} zamówienia {order}"

# Nouns for the counts in a summary: (1, 2-4, 5 and more).
NOUNS = {
    "groups": ("grupa", "grupy", "grup"),
    "categories": ("kategoria", "kategorie", "kategorii"),
    "size_features": ("cecha rozmiarowa", "cechy rozmiarowe", "cech rozmiarowych"),
    "substitutes": ("zamiennik", "zamienniki", "zamienników"),
    "customers": ("kontrahent", "kontrahentów", "kontrahentów"),
    "products": ("produkt", "produkty", "produktów"),
    "promotions": ("cena promocyjna", "ceny promocyjne", "cen promocyjnych"),
    "individual_prices": ("cena indywidualna", "ceny indywidualne", "cen indywidualnych"),
    "units": ("jednostka sprzedaży", "jednostki sprzedaży", "jednostek sprzedaży"),
    "unknown_products": ("nieznany produkt", "nieznane produkty", "nieznanych produktów"),
}


def count_phrase(count, noun):
    """'1 grupa', '3 grupy', '12 grup': the Polish plural for a count."""
    one, few, many = NOUNS[noun]
    if count == 1:
        word = one
    elif count % 10 in (2, 3, 4) and count % 100 not in (12, 13, 14):
        word = few
    else:
        word = many
    return "{} {}".format(count, word)
