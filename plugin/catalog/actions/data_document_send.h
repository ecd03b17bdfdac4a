// Sending "data.xml" to one server set: the upload (the host's FTP client,
// or the transfer tool for one installation), the shop's import script and
// its answer, and the images the product writers collected.
#pragma once

#include "config/shop_settings.h"
#include "text/growing_list.h"

namespace shoplink::catalog {

// Uploads the working file "data.xml" to server set `server_set`, calls that
// set's import script (SynchronizePath, SynchronizePath2 or
// SynchronizePath3) with the answer file "impre.txt", converts the answer,
// shows it (unless the host is silent) and deletes it, then offers to send
// the images of `images` over the same connection, and disconnects. Every
// status box it opens is closed before it returns. A failed connect or a
// failed upload ends the send (the user is told of the upload); a missing
// answer does not. `images` is borrowed, not released.
void SendDataDocument(int server_set, const text::ImageUploadList* images, const config::ShopSettings& settings);

// Sends every image of `images`, in list order, over the open connection
// into the directory selected last. Unless the host is silent, each image
// adds one line to "raport.txt": its local path, "\tBłąd nazwy" when its
// remote name has a forbidden character (it is sent all the same), then
// "\tOK" or "\tBłąd wysyłki"; the report is shown after the last image. The
// report is never truncated: each run adds its lines.
void UploadImages(const text::ImageUploadList& images);

// True when `text` has a byte other than an ASCII letter or digit, '_',
// '.', '\\', ':' or '\''. So a space, a hyphen, a slash and every byte from
// 0x80 up (the Polish letters) are forbidden. The empty text has none.
bool HasForbiddenNameChar(const char* text);

}  // namespace shoplink::catalog
