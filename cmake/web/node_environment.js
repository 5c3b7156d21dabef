// The tests under node: their environment is node's own (GoogleTest's sharding, SDL's drivers,
// the golden switch), where emscripten's getenv would otherwise see a fixed set of its own.
// Written for the old JavaScript that Debian's emscripten parses its input with.
Module['preRun'] = (Module['preRun'] || []).concat([function() {
  for (var name in process.env) ENV[name] = process.env[name];
}]);
