// The page's side of a worker: each call returns a promise of its answer.
export class CoreClient {
  constructor(worker) {
    this.worker = worker;
    this.pending = new Map();
    this.nextId = 1;
    this.worker.onmessage = ({ data: { id, result, error, progress } }) => {
      const call = this.pending.get(id);
      if (!call) return;  // sent just before the worker was stopped
      if (progress !== undefined) {
        call.onProgress?.(progress);
        return;
      }
      this.pending.delete(id);
      if (error !== undefined) call.reject(new Error(error));
      else call.resolve(result);
    };
    this.worker.onerror = (event) => {
      this.fail(new Error(`the calculator could not start: ${event.message || 'WebAssembly not available'}`));
    };
  }

  // onProgress hears what a long call reports before its answer.
  call(op, args = {}, onProgress = null) {
    if (this.failure) return Promise.reject(this.failure);
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, onProgress });
      this.worker.postMessage({ id, op, args });
    });
  }

  get busy() {
    return this.pending.size > 0;
  }

  // Stops the worker at once; calls still waiting end with a CancelledError.
  terminate() {
    this.worker.terminate();
    const cancelled = new Error('cancelled');
    cancelled.name = 'CancelledError';
    this.fail(cancelled);
  }

  fail(failure) {
    for (const call of this.pending.values()) call.reject(failure);
    this.pending.clear();
    this.failure = failure;
  }
}
