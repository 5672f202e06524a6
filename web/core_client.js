// The page's side of the worker: each call returns a promise of its answer.
export class CoreClient {
  constructor(workerUrl) {
    this.worker = new Worker(workerUrl, { type: 'module' });
    this.pending = new Map();
    this.nextId = 1;
    this.worker.onmessage = ({ data: { id, result, error } }) => {
      const call = this.pending.get(id);
      this.pending.delete(id);
      if (error !== undefined) call.reject(new Error(error));
      else call.resolve(result);
    };
    this.worker.onerror = (event) => {
      const failure = new Error(`the calculator could not start: ${event.message || 'WebAssembly not available'}`);
      for (const call of this.pending.values()) call.reject(failure);
      this.pending.clear();
      this.failure = failure;
    };
  }

  call(op, args = {}) {
    if (this.failure) return Promise.reject(this.failure);
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, op, args });
    });
  }
}
