// The browser edition's module under node, as the page's worker has it: the
// site's font faces in /fonts, and small wrappers over the C API.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.ORVEX_SITE || path.join(root, 'build-web/site');

export async function loadOrvex() {
  const createOrvex = createRequire(import.meta.url)(path.join(site, 'orvex.js'));
  const M = await createOrvex({ print: () => {}, printErr: () => {} });
  M.FS.mkdir('/fonts');
  for (const name of fs.readdirSync(path.join(site, 'fonts'))) {
    M.FS.writeFile('/fonts/' + name, fs.readFileSync(path.join(site, 'fonts', name)));
  }
  const call = (name, ...args) =>
    M.ccall(name, 'number', args.map((a) => (typeof a === 'string' ? 'string' : 'number')), args);
  const text = (name, ...args) => M.UTF8ToString(call(name, ...args));
  const result = () => {
    const at = call('orvex_result_data');
    return Buffer.from(M.HEAPU8.slice(at, at + call('orvex_result_size')));
  };
  // A call that fails throws the core's message.
  const check = (status) => {
    if (status !== 0) throw new Error(text('orvex_error'));
  };
  const withBytes = (name, bytes) => {
    const at = M._malloc(bytes.length);
    M.HEAPU8.set(bytes, at);
    try {
      return call(name, at, bytes.length);
    } finally {
      M._free(at);
    }
  };
  return {
    M,
    call,
    text,
    check,
    result,
    openRvx: (bytes) => check(withBytes('orvex_open_rvx', bytes)),
    saveRvx: () => (check(call('orvex_save_rvx')), result()),
    dump: () => text('orvex_dump'),
    set: (key, value) => check(call('orvex_set', key, String(value))),
    renderFile: (side, kind, preview = 0) => (check(call('orvex_render_file', side, preview, kind)), result()),
  };
}
