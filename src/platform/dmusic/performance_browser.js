// The page's side of the browser build's performance (performance_browser.cpp): an emscripten
// library whose functions hand the game's DirectMusic calls to the page's music player
// (web/music/orvo-music.js), which plays on an AudioWorklet and keeps the tune's clock there.
//
// The page hands over its player with Module.music = { load, soundfont }: load() imports the
// player's module (a promise), soundfont is the address of its soundfont. It is loaded in the
// background; every call made meanwhile waits in one chain of
// promises, in order, so the game's thread never waits on audio.

mergeInto(LibraryManager.library, {
  $OrvoPageMusic: {
    chain: null, // resolves to the player, or to null when it could not be made
    songs: null, // the downloaded tunes by segment id, a Map once started
    playing: 0, // the segment id last played, until a stop

    // Runs `step(player)` once the player is there and the earlier steps are done.
    then: function (step) {
      const music = OrvoPageMusic;
      if (!music.chain) return;
      music.chain = music.chain.then((player) => {
        if (player) step(player);
        return player;
      });
    },
  },

  // 0 when the player is on its way; 1 when the page serves none; 2 when the browser has no
  // audio worklets to play it on.
  orvo_page_music_start__deps: ["$OrvoPageMusic"],
  orvo_page_music_start: function () {
    const music = OrvoPageMusic;
    const where = Module["music"];
    if (!where || typeof where.load !== "function" || !where.soundfont) return 1;
    if (typeof AudioContext === "undefined" || typeof AudioWorkletNode === "undefined") return 2;
    music.songs = new Map();
    music.playing = 0;
    music.chain = Promise.resolve()
      .then(() => where.load())
      .then((module) => {
        const player = module.createOrvoMusic({ soundfontUrl: new URL(where.soundfont, document.baseURI).href });
        // Browsers let sound start only after the user's first click or key.
        player.resumeOnUserGesture();
        where.player = player; // for the page's checks
        return player;
      })
      .catch((error) => {
        err(`music: the player could not be loaded (${error.message}); the game plays on without music`);
        return null;
      });
    return 0;
  },

  // A tune read by the game's own reader: `count` events of five doubles each (time in
  // microseconds, status, two data bytes, system exclusive index), and `sysExCount` bodies
  // whose ends lie at the ints `sysExEnds` in the bytes `sysEx`.
  orvo_page_music_download__deps: ["$OrvoPageMusic"],
  orvo_page_music_download: function (id, events, count, lengthUs, sysEx, sysExEnds, sysExCount) {
    const song = { events: new Array(count), lengthUs, sysEx: [] };
    for (let i = 0, at = events >> 3; i < count; ++i, at += 5)
      song.events[i] = {
        timeUs: HEAPF64[at],
        status: HEAPF64[at + 1],
        data1: HEAPF64[at + 2],
        data2: HEAPF64[at + 3],
        sysEx: HEAPF64[at + 4],
      };
    for (let i = 0, from = 0; i < sysExCount; ++i) {
      const end = HEAP32[(sysExEnds >> 2) + i];
      song.sysEx.push(HEAPU8.slice(sysEx + from, sysEx + end));
      from = end;
    }
    if (OrvoPageMusic.songs) OrvoPageMusic.songs.set(id, song);
  },

  orvo_page_music_unload__deps: ["$OrvoPageMusic", "orvo_page_music_stop"],
  orvo_page_music_unload: function (id) {
    _orvo_page_music_stop(id);
    if (OrvoPageMusic.songs) OrvoPageMusic.songs.delete(id);
  },

  orvo_page_music_play__deps: ["$OrvoPageMusic"],
  orvo_page_music_play: function (id) {
    const music = OrvoPageMusic;
    const song = music.songs && music.songs.get(id);
    if (!song) return;
    music.playing = id;
    music.then((player) => {
      player.loadSong(song);
      player.play();
    });
  },

  // Segment id 0: all music; any other stops only that tune, if it is what plays.
  orvo_page_music_stop__deps: ["$OrvoPageMusic"],
  orvo_page_music_stop: function (id) {
    const music = OrvoPageMusic;
    if (id !== 0 && id !== music.playing) return;
    music.playing = 0;
    music.then((player) => player.stop());
  },

  orvo_page_music_close__deps: ["$OrvoPageMusic"],
  orvo_page_music_close: function () {
    const music = OrvoPageMusic;
    music.then((player) => {
      player.close();
      const where = Module["music"];
      if (where && where.player === player) delete where.player;
    });
    music.chain = null;
    music.songs = null;
    music.playing = 0;
  },

  // Into three doubles: whether the tune plays, its frame and the loudest sample since the
  // play, as the audio thread last said.
  orvo_page_music_status__deps: ["$OrvoPageMusic"],
  orvo_page_music_status: function (into) {
    const where = Module["music"];
    const status = where && where.player ? where.player.status() : { playing: false, frame: 0, peak: 0 };
    HEAPF64[into >> 3] = status.playing ? 1 : 0;
    HEAPF64[(into >> 3) + 1] = status.frame;
    HEAPF64[(into >> 3) + 2] = status.peak;
  },
});
