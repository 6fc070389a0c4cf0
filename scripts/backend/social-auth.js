// The server's check of a social login for the local identity provider: the login's id and token
// must be one of the accounts in the file the server was started with. Nothing leaves this machine.
'use strict';
const fs = require('fs');

function accounts(options) {
  return JSON.parse(fs.readFileSync(options.accountsFile, 'utf8'));
}

module.exports = {
  validateAppId() {
    return Promise.resolve();
  },
  validateAuthData(authData, options) {
    const known = accounts(options)[authData.id];
    if (typeof authData.access_token === 'string' && known !== undefined && known === authData.access_token) {
      return Promise.resolve();
    }
    // The server turns this into its "invalid session" answer; the token itself is never said.
    return Promise.reject(new Error('social login refused for this account'));
  },
};
