/* The browser edition's C API over the core: one design at a time, as the
 * window has it. Strings are UTF-8; results that are bytes (an .rvx, a PNG,
 * RGBA pixels) stay in one buffer until the next call that makes bytes,
 * read through orvex_result_data / orvex_result_size. Calls that can fail
 * return 0 on success and 1 on failure, with the message in orvex_error(). */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The field table as JSON: {pages: [{page, caption}] (the window's five tabs),
 * fields: [{key, caption, kind, page, decimal, thousands, lo, hi, count,
 * options?: [[value, caption]...], outlineKinds?: [kinds it shows for]}]},
 * the fields a page edits, in the table's order. */
const char* orvex_fields(void);

const char* orvex_error(void);
/* Warnings of the last open (fields read with problems) or of the last set
 * of a picture (brought down to fit a design file), or "". */
const char* orvex_warnings(void);

/* Bytes of the last call that made bytes; width and height for pixels. */
const uint8_t* orvex_result_data(void);
size_t orvex_result_size(void);
int orvex_result_width(void);
int orvex_result_height(void);

/* A fresh design: the start-up design, as orvex-cli new writes it. */
int orvex_new(void);
/* A design from .rvx bytes; on failure the design stays as it was. */
int orvex_open_rvx(const uint8_t* data, size_t size);
/* The design as .rvx bytes (the result). */
int orvex_save_rvx(void);
/* The design as orvex-cli dump prints it. */
const char* orvex_dump(void);

/* One field's value as JSON (key with its 1-based index, as set takes it). */
const char* orvex_get(const char* key);
/* KEY=VALUE as orvex-cli set takes it (numbers with a point, colours as
 * #RRGGBB or a TColor, pictures as @FILE in the module's file system). Outline
 * fields are placed at once, one by one. */
int orvex_set(const char* key, const char* value);

/* The outline thumbnail (150 x 150, RGBA, the result) and its mouse: a
 * polyline is drawn by clicks, as on the window's "Форма" page. */
int orvex_thumbnail_rgba(void);
int orvex_thumbnail_move(int x, int y);
int orvex_thumbnail_up(int right, int x, int y);

/* The design drawn side x side: RGBA pixels, or a PNG (the result). Preview
 * draws as the window's preview does, full as "Создать" does. */
int orvex_render_rgba(int side, int preview);
int orvex_render_png(int side, int preview);
/* The same as a file ("png" or "bmp"), as orvex-cli render --size writes it. */
int orvex_render_file(int side, int preview, const char* kind);

/* The seal bitmap ("Создание и редактирование"). */
int orvex_seal_create(void); /* at retouch.resolution */
int orvex_seal_seed(uint32_t seed);
/* rotate, negative, mirror, auto; blur X Y / inaccuracy X Y (a full run
 * toward a bitmap point); direction C R (the 3 x 3 grid, in the design's
 * retouch mode); fill X Y. */
int orvex_seal_apply(const char* operation, int a, int b);
int orvex_seal_undo(void);
int orvex_seal_redo(void);
int orvex_seal_can_undo(void);
int orvex_seal_can_redo(void);
/* The seal bitmap as RGBA (the result); width 0 when none was created. */
int orvex_seal_rgba(void);
/* The seal bitmap as a file: "png", "bmp" or "svg" (the result). */
int orvex_seal_file(const char* kind);

#ifdef __cplusplus
}
#endif
