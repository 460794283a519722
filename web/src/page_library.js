// JavaScript the program links in: SDL's browser audio resumes the speakers
// at the first touch or key with emscripten's autoResumeAudioContext and
// calls back through dynCall; both are linked only when something asks.
mergeInto(LibraryManager.library, {
  lancafe_link_sdl_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  lancafe_link_sdl_audio_helpers: function () {},
});
