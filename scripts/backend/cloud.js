// A player record belongs to the user its "userid" points at: only that user may create it or
// write it, and it cannot be handed to someone else. Reading and writing records of others is
// already refused by the class's pointer permissions; these checks close creation, which those
// permissions cannot restrict.
'use strict';

Parse.Cloud.beforeSave('playerdata', request => {
  if (request.master) return;
  const owner = request.object.get('userid');
  if (!request.user || !owner || owner.id !== request.user.id) {
    throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'a player record must point at its own user');
  }
});
