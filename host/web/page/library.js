// Library functions of the module that the page overrides.
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas's drawing buffer by this ratio; the page caps it (page.js), so a phone at
  // ratio 3 draws 2 pixels per CSS pixel and keeps its frame rate.
  emscripten_get_device_pixel_ratio: function () {
    return Module.spotdiffPixelRatio ? Module.spotdiffPixelRatio() : (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  },
});
