#pragma once

// Local time follows the system's time zone as it is at start; a change of the system's zone shows at the next
// start. Call at start, before other threads run.
// - GNU C library: while TZ is unset it looks at /etc/localtime again on every local-time conversion (one file
//   status call for each date read from the database); naming that same file in TZ makes it read once. A TZ already
//   set is left alone.
// - Windows: the C runtime, which Qt's local time and SQLite's 'localtime' use, takes a TZ variable (inherited from
//   a Unix-like shell or from Wine) over the system's zone and reads it with its own rules, so that dates would
//   differ from the system clock's; TZ is removed, and the runtime takes the system's zone.
void figerFuseauLocal();
