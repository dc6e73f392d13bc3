#pragma once

class QLayout;

// Takes every item out of `disposition` at once (a rebuilt list shows no stale row) and deletes its widgets when the
// event loop next runs, so that a widget whose signal started the rebuild is not deleted under its own feet.
void viderDisposition(QLayout *disposition);
