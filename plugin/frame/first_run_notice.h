// The notice the host shows after the first successful attach, until the
// user asks not to see it again ("Pytaj" in section "Sklep" of "EWIKLO.INI").
#pragma once

namespace shoplink::frame {

// Shows the notice unless "Pytaj" is set or the host is silent, then writes
// back the answer the host leaves. Always 0.
int ShowFirstRunNotice();

}  // namespace shoplink::frame
