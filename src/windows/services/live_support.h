#pragma once

// Opens the live-support page in the browser for the account that logged in and the server
// chosen: the host from [SERVER] LIVESUPPORT of config.ini, the account name percent-encoded.
// Nothing opens without a configured host.
void OpenLiveSupportPage();
