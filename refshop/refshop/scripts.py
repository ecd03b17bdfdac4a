"""The shop's web scripts, by script path.

Each script gets the call (parameters, the shop's store and settings) after the
key check and returns an Answer, or raises ScriptError for an "ERR" answer.
The scripts that consume a document read it from the document directory of the
FTP account, where the plug-in has just uploaded it.
"""

import json
import os
from dataclasses import dataclass

from refshop import catalogue, catalogue_db, push, statuses, texts, update
from refshop.answer import Answer, ScriptError, ok
from refshop.config import ShopConfig, ftp_path, local_path
from refshop.documents import DocumentError, read_document
from refshop.orders import order_file


@dataclass
class ScriptCall:
    script: str
    params: list  # [(name, value)] in order
    store: object
    config: ShopConfig
    query: str = ""  # the raw query, for scripts that read a value's bytes

    def values(self, name):
        return [v for k, v in self.params if k == name]

    def document(self, name, sections):
        """The sections of the uploaded document name; ScriptError when it is missing or refused."""
        path = os.path.join(local_path(self.config.ftp_root, self.config.doc_dir), name)
        try:
            root = read_document(path, name)
        except DocumentError as e:
            if not os.path.exists(path):
                raise ScriptError(texts.DOC_MISSING.format(
                    name=name, directory=ftp_path(self.config.doc_dir))) from None
            raise ScriptError(str(e)) from None
        return catalogue.read_sections(root, name, sections)


def _summary(found, sections):
    return ", ".join(texts.count_phrase(len(found[s.tag]), s.noun)
                     for s in sections if s.tag in found)


def import_catalogue(call):
    found = call.document("data.xml", catalogue.DATA_SECTIONS)
    summary = texts.IMPORTED.format(parts=_summary(found, catalogue.DATA_SECTIONS))
    with call.store.transaction() as db:
        catalogue_db.store_catalogue(db, found)
        call.store.record_import(db, call.script, "data.xml", summary)
    return ok(summary)


def orders(call):
    """The order file of every order without a status change heard (docs/orders.md)."""
    pending = call.store.deliver_orders()
    return Answer(order_file([json.loads(order["content"]) for order in pending]))


SCRIPTS = {
    "/import.php": import_catalogue,
    "/update.php": update.update_catalogue,
    "/edi_order.php": orders,
    "/change_status.php": statuses.change_status,
    "/add_product.php": push.add_product,
    "/add_kontrah.php": push.add_customer,
}
