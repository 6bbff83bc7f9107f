#pragma once
// The address of the product's web site (scheme and host, no trailing
// slash): the About window shows and opens it, the help viewer loads its
// page "/guida/index.php" and the support form posts to its "/send.php".
//
// The program carries no built-in host. The address is, in this order:
//   1. the value set with setSiteAddress() (for the running session only);
//   2. the environment variable OSTRIVO_SITE_ADDRESS;
//   3. the preference "SiteAddress" in "ostrivo.pref" (empty by default).
// Only http and https addresses with a host are taken; anything else counts
// as not set, and where it is not set nothing is sent or opened: the windows
// say so with kSiteAddressMissing.
#include <QString>

namespace shell {

// The address in force, without a trailing slash; empty when not set.
QString SiteAddress();
// Overrides the address for this run (an empty text: not set), until
// clearSiteAddressOverride().
void setSiteAddress(const QString& address);
void clearSiteAddressOverride();
// The address cleaned up: trimmed, trailing slashes removed; empty when it
// is not an http or https address with a host.
QString normalizeSiteAddress(const QString& address);

inline const char* const kSiteAddressMissing =
    "L'indirizzo del sito non è configurato: imposta la preferenza SiteAddress.";

} // namespace shell
