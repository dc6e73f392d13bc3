#pragma once

// While TZ is unset, the GNU C library looks at /etc/localtime again on every local-time conversion: one file status
// call for each date read from the database. Naming that same file in TZ makes it read once; a change of the
// system's time zone then shows at the next start. A TZ already set is left alone; nothing happens elsewhere than on
// the GNU C library. Call at start, before other threads run.
void figerFuseauLocal();
