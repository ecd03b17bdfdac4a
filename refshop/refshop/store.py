"""The shop's SQLite database: one file in the data directory.

The FTP loop and the HTTP threads write at the same time, and `refshop show` may
read from another process, so every thread has its own connection and every
write is one short transaction.
"""

import datetime
import json
import os
import sqlite3
import threading

from refshop.schema import SCHEMA


def now():
    return datetime.datetime.now().isoformat(sep=" ", timespec="milliseconds")


class Store:
    def __init__(self, path):
        self.path = path
        self._local = threading.local()
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        self.connection().executescript(SCHEMA)

    def connection(self):
        db = getattr(self._local, "db", None)
        if db is None:
            db = sqlite3.connect(self.path, timeout=10, isolation_level=None)
            db.row_factory = sqlite3.Row
            db.execute("PRAGMA journal_mode=WAL")
            db.execute("PRAGMA foreign_keys=ON")
            self._local.db = db
        return db

    def transaction(self):
        """`with store.transaction() as db:` commits at the end, rolls back on error."""
        return _Transaction(self.connection())

    def close(self):
        db = getattr(self._local, "db", None)
        if db is not None:
            db.close()
            self._local.db = None

    def query(self, sql, args=()):
        return [dict(row) for row in self.connection().execute(sql, args)]

    # --- settings and fixed answers

    def save_settings(self, values):
        with self.transaction() as db:
            db.execute("DELETE FROM settings")
            db.executemany("INSERT INTO settings (name, value) VALUES (?, ?)",
                           [(k, json.dumps(v)) for k, v in values.items()])

    def settings(self):
        return {r["name"]: json.loads(r["value"]) for r in self.query("SELECT * FROM settings")}

    def set_answer(self, path, text=None, status=200):
        with self.transaction() as db:
            db.execute("INSERT INTO answers (path, text, status) VALUES (?, ?, ?) "
                       "ON CONFLICT (path) DO UPDATE SET text = excluded.text, "
                       "status = excluded.status", (path, text, status))

    def clear_answers(self, path=None):
        with self.transaction() as db:
            if path is None:
                db.execute("DELETE FROM answers")
            else:
                db.execute("DELETE FROM answers WHERE path = ?", (path,))

    def fixed_answer(self, path):
        rows = self.query("SELECT text, status FROM answers WHERE path = ?", (path,))
        return rows[0] if rows else None

    # --- what the shop received

    def record_request(self, scheme, method, target, path, script, params, auth, status, answer):
        with self.transaction() as db:
            db.execute(
                "INSERT INTO requests (time, scheme, method, target, path, script, params, "
                "auth, status, answer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                (now(), scheme, method, target, path, script,
                 json.dumps(params, ensure_ascii=False), auth, status, answer))

    def record_file(self, directory, name, size, complete, kind, check_result):
        with self.transaction() as db:
            db.execute(
                "INSERT INTO files (time, directory, name, size, complete, kind, check_result) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)",
                (now(), directory, name, size, int(complete), kind, check_result))

    def record_login(self, user, ok):
        with self.transaction() as db:
            db.execute("INSERT INTO ftp_logins (time, user, ok) VALUES (?, ?, ?)",
                       (now(), user, int(ok)))

    def record_import(self, db, script, document, summary):
        db.execute("INSERT INTO imports (time, script, document, summary) VALUES (?, ?, ?, ?)",
                   (now(), script, document, summary))

    def add_order(self, order_id, content):
        with self.transaction() as db:
            db.execute("INSERT INTO orders (id, added, content) VALUES (?, ?, ?) "
                       "ON CONFLICT (id) DO UPDATE SET content = excluded.content, "
                       "added = excluded.added, delivered = NULL", (order_id, now(), content))

    def deliver_orders(self):
        """The orders the shop has heard no status change for, in the order they were added,
        marked as handed out (again)."""
        with self.transaction() as db:
            rows = db.execute("SELECT id, content FROM orders o WHERE NOT EXISTS "
                              "(SELECT 1 FROM order_statuses s WHERE s.order_id = o.id) "
                              "ORDER BY added, id").fetchall()
            db.executemany("UPDATE orders SET delivered = ? WHERE id = ?",
                           [(now(), row["id"]) for row in rows])
        return [dict(row) for row in rows]

    def record_status(self, order_id, status, workstation, remarks, remarks_hex, customer):
        with self.transaction() as db:
            db.execute(
                "INSERT INTO order_statuses (time, order_id, status, workstation, remarks, "
                "remarks_hex, customer) VALUES (?, ?, ?, ?, ?, ?, ?)",
                (now(), order_id, status, workstation, remarks, remarks_hex, customer))


class _Transaction:
    def __init__(self, db):
        self.db = db

    def __enter__(self):
        self.db.execute("BEGIN IMMEDIATE")
        return self.db

    def __exit__(self, kind, value, traceback):
        if kind is None:
            self.db.commit()
        else:
            self.db.rollback()
        return False
