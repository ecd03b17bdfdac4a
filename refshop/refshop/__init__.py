"""Reference shop: the shop's side of the integration (FTP account and web scripts)."""
