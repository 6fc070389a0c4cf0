// A player record and a leaderboard score belong to the user their "userid" points at: only that
// user may create them or write them, and they cannot be handed to someone else. Reading and
// writing those of others is already refused by the classes' pointer permissions; these checks
// close creation, which those permissions cannot restrict.
'use strict';

function ownerOnly(request) {
  if (request.master) return;
  const owner = request.object.get('userid');
  if (!request.user || !owner || owner.id !== request.user.id) {
    throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'a record must point at its own user');
  }
}

Parse.Cloud.beforeSave('playerdata', ownerOnly);
Parse.Cloud.beforeSave('score', ownerOnly);
